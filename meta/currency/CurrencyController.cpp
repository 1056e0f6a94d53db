/*
 * Owns the loaded currencies and carries out balance changes on them. Init copies the database,
 * indexes it by type and attaches each currency to its save object. Set, Add and Substract then
 * follow one order: write the balance, mark the save as required, and notify listeners, who can
 * therefore already read the new amount. Operations on an unknown type do nothing beyond the error
 * that GetCurrency logs.
 */
#include "meta/currency/CurrencyController.h"

#include <algorithm>
#include <limits>

#include "core/save/SaveController.h"
#include "engine/platform/Log.h"
#include "startup/Analytics.h"
#include "startup/RemoteConfig.h"

namespace meta {

using engine::Log;

namespace {
// Balances stop at the ends of their type instead of wrapping round.
int Saturated(int64_t v) {
  // Callers compute in 64 bits, so the sum itself cannot overflow before it is clamped.
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

// Later calls return at once until UnloadStatic runs. A missing database leaves the controller
// uninitialised, so a later call can still succeed.
void CurrencyController::Init(CurrencyDatabase* db) {
  if (isInitialized_) return;
  if (!db) {
    Log::Error("[Currency Syste]: Currency database is missing!");
    return;
  }
  // A copy: later changes to the database object do not reach the loaded currencies.
  currencies_ = db->currencies;
  for (auto& c : currencies_) c.Init();
  auto remote = startup::RemoteConfigController::TryGetConfig<startup::CurrencyRemoteConfigData>("currencies");
  currenciesLink_.clear();
  for (size_t i = 0; i < currencies_.size(); ++i) {
    Currency& c = currencies_[i];
    // On a duplicate type the first entry stays the one that lookups find.
    if (currenciesLink_.count(c.currencyType)) {
      Log::Error(std::string("[Currency Syste]: Currency with type ") + CurrencyName(c.currencyType) +
                 " added to database twice!");
    } else {
      currenciesLink_[c.currencyType] = i;
    }
    auto* save = core::SaveController::GetSaveObject<Currency::Save>("currency:" +
                                                                     std::to_string(static_cast<int32_t>(c.currencyType)));
    // -1 marks a balance that was never set. Only then do the default and the remote override
    // apply, so an existing player's balance is kept.
    if (save && save->amount == -1) {
      save->amount = c.defaultAmount;
      if (remote)
        if (auto* o = remote->GetCurrencyOverride(CurrencyName(c.currencyType))) save->amount = o->defaultCount;
    }
    c.SetSave(save);
  }
  isInitialized_ = true;
}

// The pointer refers into currencies_, so it must not be used after UnloadStatic.
Currency* CurrencyController::GetCurrency(CurrencyType type) {
  auto it = currenciesLink_.find(type);
  if (it == currenciesLink_.end()) {
    Log::Error(std::string("[Currency Syste]: Currency with type ") + CurrencyName(type) + " is not in the database!");
    return nullptr;
  }
  return &currencies_[it->second];
}

bool CurrencyController::HasAmount(CurrencyType type, int amount) {
  Currency* c = GetCurrency(type);
  return c && c->Amount() >= amount;
}

int CurrencyController::Get(CurrencyType type) {
  Currency* c = GetCurrency(type);
  return c ? c->Amount() : 0;
}

void CurrencyController::Set(CurrencyType type, int amount) {
  Currency* c = GetCurrency(type);
  if (!c) return;
  c->SetAmount(amount);
  core::SaveController::MarkAsSaveIsRequired();
  // Reports a difference of 0, so listeners should read the balance instead of relying on the
  // difference.
  c->InvokeChangeEvent(0);
}

void CurrencyController::Add(CurrencyType type, int amount, const std::string& analyticsEvent) {
  Currency* c = GetCurrency(type);
  if (!c) return;
  c->SetAmount(Saturated(int64_t{c->Amount()} + amount));
  core::SaveController::MarkAsSaveIsRequired();
  c->InvokeChangeEvent(amount);
  if (!analyticsEvent.empty()) startup::AnalyticsController::OnCurrencySource(analyticsEvent, {{static_cast<int32_t>(type), amount}});
}

// Does not check the balance; callers ask HasAmount first, as UICurrencyButton::OnClick does.
void CurrencyController::Substract(CurrencyType type, int amount, const std::string& analyticsEvent) {
  Currency* c = GetCurrency(type);
  if (!c) return;
  c->SetAmount(Saturated(int64_t{c->Amount()} - amount));
  core::SaveController::MarkAsSaveIsRequired();
  c->InvokeChangeEvent(-amount);
  if (!analyticsEvent.empty()) startup::AnalyticsController::OnCurrencySink(analyticsEvent, {{static_cast<int32_t>(type), amount}});
}

int CurrencyController::SubscribeGlobalCallback(CurrencyCallback cb) {
  int id = nextGlobal_++;
  auto& subs = globalSubs_[id];
  // Covers the currencies loaded at this moment, so subscribe after Init. Each one's own listener
  // id is stored with its index for removal.
  for (size_t i = 0; i < currencies_.size(); ++i) subs.emplace_back(i, currencies_[i].OnCurrencyChanged(cb));
  return id;
}

void CurrencyController::UnsubscribeGlobalCallback(int id) {
  auto it = globalSubs_.find(id);
  if (it == globalSubs_.end()) return;
  for (auto& [index, sub] : it->second)
    if (index < currencies_.size()) currencies_[index].RemoveListener(sub);
  globalSubs_.erase(it);
}

// The listeners go with their currencies. nextGlobal_ keeps counting, so an id from before the
// unload does not match a later subscription.
void CurrencyController::UnloadStatic() {
  currencies_.clear();
  currenciesLink_.clear();
  isInitialized_ = false;
  globalSubs_.clear();
}

}  // namespace meta
