/*
 * Gives currencies their names, change events and short display text. CurrencyAmount pairs a type
 * with a number and forwards balance work to CurrencyController, so it holds no balance itself.
 */
#include "meta/currency/Currency.h"

#include <cmath>
#include <cstdio>

#include "meta/currency/CurrencyController.h"
#include "meta/rewards/CurrencyReward.h"

namespace meta {

const char* CurrencyName(CurrencyType t) {
  switch (t) {
    case CurrencyType::Coins: return "Coins";
  }
  return "Unknown";
}

void Currency::Init() {
  if (previewSettings) previewSettings->Init(*this);
}

std::string Currency::AmountFormatted() const { return CurrencyHelper::Format(Amount()); }

void Currency::InvokeChangeEvent(int difference) {
  listeners_.Invoke(*this, difference);
}

// Keep the returned id: it is what RemoveListener needs to end the subscription.
int Currency::OnCurrencyChanged(CurrencyCallback cb) {
  return listeners_.Subscribe(std::move(cb));
}

void Currency::RemoveListener(int id) {
  listeners_.Unsubscribe(id);
}

Currency* CurrencyAmount::GetCurrency() const { return CurrencyController::GetCurrency(currencyType); }
std::string CurrencyAmount::FormattedPrice() const { return CurrencyHelper::Format(amount); }
bool CurrencyAmount::EnoughMoneyOnBalance() const { return CurrencyController::HasAmount(currencyType, amount); }
void CurrencyAmount::SubstractFromBalance(const std::string& sink) const {
  CurrencyController::Substract(currencyType, amount, sink);
}
void CurrencyAmount::AddToBalance(const std::string& source) const { CurrencyController::Add(currencyType, amount, source); }
std::string CurrencyAmount::GetTextWithIcon() const {
  return std::string("<sprite name=") + CurrencyName(currencyType) + ">" + std::to_string(amount);
}

// Values below 1000, negatives included, are printed whole. Larger ones are divided by 1000 until
// under 1000, each division moving one suffix on, and show about three digits: 1500 gives "1.5K",
// 12345 gives "12.3K".
std::string CurrencyHelper::Format(int value) {
  if (value < 1000) return std::to_string(value);
  float a = static_cast<float>(value);
  size_t k = 0;
  while (a >= 1000) {
    a /= 1000;
    ++k;
  }
  const char* suffix = k < std::size(DIGITS) ? DIGITS[k] : "";
  char buf[64];
  // From 100 up the fraction is cut, not rounded, so 999999 shows "999K" and never "1000K".
  if (a >= 100) {
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::floor(a)));
    return std::string(buf) + suffix;
  }
  std::string s;
  if (a >= 10) {
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(a));
    s = buf;
    if (s.back() == '0') s.resize(s.size() - 2);
  } else {
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(a));
    s = buf;
    // Strips trailing zeros: "1.50" becomes "1.5", and "2.00" loses one zero, then ".0", leaving
    // "2".
    if (s.back() == '0') {
      s.pop_back();
      if (s.back() == '0') s.resize(s.size() - 2);
    }
  }
  return s + suffix;
}

}  // namespace meta
