#pragma once

#include <array>
#include <string_view>

// The choices of a calculation. Each value is the item index of its choice on
// the calculator frame and the number stored in the settings.
namespace orv {

enum class TCountry { Russia = 0, Belarus = 1, Kazakhstan = 2 };
enum class TPersonKind { Physical = 0, Juridical = 1 };
enum class TAutoAge { Under3 = 0, From3To5 = 1, From5To7 = 2, Over7 = 3 };
enum class TEngineType { Petrol = 0, Diesel = 1 };
enum class TMadeIn { Russia = 0, Foreign = 1 };
enum class TPowerUnit { HorsePower = 0, Kilowatt = 1 };

inline constexpr std::array<std::string_view, 3> kCountryTexts = {"России", "Беларуси",
                                                                  "Казахстана"};
inline constexpr std::array<std::string_view, 2> kPersonKindTexts = {"Физическое лицо",
                                                                     "Юридическое лицо"};
// Index 0 car, 1 truck.
inline constexpr std::array<std::string_view, 2> kVehicleKindTexts = {"Легковой", "Грузовой"};
inline constexpr std::array<std::string_view, 4> kAutoAgeTexts = {"меньше 3-х лет", "от 3 до 5 лет",
                                                                  "от 5 до 7 лет", "больше 7 лет"};
inline constexpr std::array<std::string_view, 2> kEngineTypeTexts = {"Бензиновый", "Дизельный"};
inline constexpr std::array<std::string_view, 2> kMadeInTexts = {"Россия ", "Иномарка"};
inline constexpr std::array<std::string_view, 2> kPowerUnitTexts = {"л.с.", "кВт"};

inline constexpr std::string_view kAutoAgeLabel = "Возраст автомобиля (с 1 июля года изготовления)";

} // namespace orv
