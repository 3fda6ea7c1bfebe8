/*
 * Locates, counts and opens the goods table. OpenGoodsTable leaves it as the current table;
 * GoodsCount closes it again whether or not it opened.
 */
#include "state/goods_table.h"

#include "files.h"
#include "frame.h"
#include "frame/dialogs.h"
#include "store.h"

std::string GoodsTablePath() { return RunDirectory() + "\\dat\\md.edb"; }

int64_t GoodsCount() {
  const int64_t count = OpenDatabase(GoodsTablePath()) != 0 ? RecordCount() : 0;
  CloseDatabase();
  return count;
}

void OpenGoodsTable() {
  if (OpenDatabase(GoodsTablePath()) == 0) {
    ShowMessage("不能读取游戏资源，程序无法进行！");
    EndProgram(0);
  }
}
