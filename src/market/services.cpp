/*
 * The doctor, outing and temple services share Sell. Each pays a fixed price for points added to
 * Health, Happiness or Fame, capped at 100. Service points at the field to change, so one routine
 * serves all three.
 */
#include <algorithm>

#include "frame/dialogs.h"
#include "market/town.h"
#include "state/game_state.h"
#include "state/status.h"
#include "state/wen.h"

namespace {

struct Service {
  int64_t price;
  int32_t* value;
  int32_t amount;
  const char* refusal;
  const char* success;
};

// The message comes first; the state changes once it has been closed.
void Sell(const Service& s) {
  // Cash exactly equal to the price is enough.
  if (Money < s.price) {
    ShowMessage(s.refusal);
    return;
  }
  ShowMessage(s.success);
  *s.value = std::min(AddPoints(*s.value, s.amount), 100);
  Money = SubtractWen(Money, s.price);
  ShowMoney();
  RefreshStatus();
}

}  // namespace

void SeeDoctor() {
  Sell({2000, &Health, 28, "大夫说：你没有足够的金钱，我也没办法啊！",
        "经过大夫的精心诊治，你的健康恢复28点，用去金钱2000文"});
}

void TakeOuting() {
  Sell({1200, &Happiness, 8, "你妻子说：没有足够的钱我可不出去受苦！",
        "尽管还不到秋天，山顶上仍有一丝凉意。快乐+8  金钱-1200"});
}

void DonateToTemple() {
  Sell({6000, &Fame, 6, "你想：这点钱还是不要出去丢人现眼了。",
        "到寺庙捐款，方丈笑呵呵的把你送到路口。名声+6  金钱-6000"});
}
