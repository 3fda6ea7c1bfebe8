#include "saves/help.h"

#include "files.h"
#include "frame.h"
#include "text.h"

const std::string HelpText =
    "\r\n"
    "    欢迎加入《Brevast》创业游戏！在这里，你扮演一个中国古代的农民，家境贫寒，跟猪肉张借了1000文钱做起了生意，"
    "你携带妻子奔走于各个城镇之间，为了发财的梦想不停的奔波，但是你只有30天的期限，并且借款利息会以每天20%增加。"
    "努力吧！但是可要注意身体哦，如果中途健康或快乐、名声等因素死去的话，你妻子说不定就会……\r\n"
    "       在游戏中要抓住随机出现的机遇，这样才有可能赚大钱，这也测试了你是否有把握运气的能力及是否有经商头脑。\r\n"
    "\r\n"
    "    游戏中，通过Ctrl+F键可调出卡片窗口，右键点击关闭。";

// Written afresh at every press, so a file changed by hand is put right.
void ShowHelp() {
  const std::string file = RunDirectory() + "\\help.txt";
  WriteFileBytes(file, TextToBytes(HelpText));
  ShellOpen(file);
}
