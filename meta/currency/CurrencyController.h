/*
 * Declares the shared store of currencies and the start-up module that fills it. All controller
 * state is static, and UnloadStatic is registered to clear it on a static reset. After that, Init
 * has to run again before currencies can be found.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/scene/StaticState.h"
#include "meta/currency/Currency.h"
#include "startup/InitModule.h"

namespace meta {

class CurrencyController {
 public:
  static void Init(CurrencyDatabase* currenciesDatabase);
  static std::vector<Currency>& Currencies() { return currencies_; }
  static bool IsInitialized() { return isInitialized_; }
  static bool HasAmount(CurrencyType type, int amount);
  static int Get(CurrencyType type);
  static Currency* GetCurrency(CurrencyType type);
  static void Set(CurrencyType type, int amount);
  static void Add(CurrencyType type, int amount, const std::string& analyticsEvent = "");
  static void Substract(CurrencyType type, int amount, const std::string& analyticsEvent = "");
  // The callback on every currency's change event; the returned id removes it again.
  static int SubscribeGlobalCallback(CurrencyCallback cb);
  static void UnsubscribeGlobalCallback(int id);
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  // Its size stays fixed between Init and UnloadStatic, which keeps the pointers from GetCurrency
  // and the indices below valid.
  static inline std::vector<Currency> currencies_;
  // Type to index in currencies_.
  static inline std::map<CurrencyType, size_t> currenciesLink_;
  static inline bool isInitialized_ = false;
  // Global id to pairs of currency index and that currency's own listener id.
  static inline std::map<int, std::vector<std::pair<size_t, int>>> globalSubs_;
  static inline int nextGlobal_ = 1;
};

// Set currenciesDatabase before CreateComponent runs; with null, Init only logs an error.
class CurrencyInitModule : public startup::InitModule {
 public:
  CurrencyDatabase* currenciesDatabase = nullptr;
  CurrencyDatabase* Database() const { return currenciesDatabase; }
  std::string ModuleName() const override { return "Currencies"; }
  void CreateComponent() override { CurrencyController::Init(currenciesDatabase); }
};

}  // namespace meta
