/*
 * Checks the parameter classes that CreateAutoPaymentParams picks by person, truck flag and age.
 * Each test checks which class comes back and the rates it returns for customs fee, duty, excise,
 * VAT and deposit. Every test copies the Russia() baseline and changes only the fields in its case
 * table, so each row pins one band limit. The failure messages print the row's key values to name
 * the failing case.
 */
#include "calc/AutoTypes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// One choice-table key; the defaults give the first physical-person row.
struct Vehicle {
    TPersonKind person = TPersonKind::Physical;
    bool truck = false;
    TAutoAge age = TAutoAge::Under3;
};

// Ordered like TAutoAge's first four values, so kPhysical[age] matches static_cast<TAutoAge>(age)
// in the tests below.
constexpr Vehicle kPhysical[] = {{TPersonKind::Physical, false, TAutoAge::Under3},
                                 {TPersonKind::Physical, false, TAutoAge::From3To5},
                                 {TPersonKind::Physical, false, TAutoAge::From5To7},
                                 {TPersonKind::Physical, false, TAutoAge::Over7}};

std::unique_ptr<TAutoPaymentParams> Params(Vehicle vehicle, const TAutoPaymentRequest& request) {
    return CreateAutoPaymentParams(vehicle.person, vehicle.truck, vehicle.age, request);
}

// Baseline request that every case copies; fields not set here keep their defaults.
TAutoPaymentRequest Russia() {
    TAutoPaymentRequest request;
    request.Date = EncodeDate(2013, 6, 1);
    request.Power = 100;
    request.Volume = 2000;
    request.TruckWeight = 7;
    return request;
}

TEST(AutoTypes, ChoiceTablesPickTheClass) {
    // Rows are physical person, juridical car and juridical truck; columns follow the four ages in
    // enum order.
    const char* expected[3][4] = {
        {"TAutoPaymentParams1", "TAutoPaymentParams2", "TAutoPaymentParams3",
         "TAutoPaymentParams4"},
        {"TAutoJuridicalPaymentParams1", "TAutoJuridicalPaymentParams2",
         "TAutoJuridicalPaymentParams3", "TAutoJuridicalPaymentParams4"},
        {"TAutoTruckJuridicalPaymentParams1", "TAutoTruckJuridicalPaymentParams2",
         "TAutoTruckJuridicalPaymentParams3", "TAutoTruckJuridicalPaymentParams4"},
    };
    for (int age = 0; age < 4; ++age) {
        const auto a = static_cast<TAutoAge>(age);
        EXPECT_EQ(Params({TPersonKind::Physical, false, a}, Russia())->ClassName(),
                  expected[0][age]);
        // A physical person's truck is calculated as a car.
        EXPECT_EQ(Params({TPersonKind::Physical, true, a}, Russia())->ClassName(),
                  expected[0][age]);
        EXPECT_EQ(Params({TPersonKind::Juridical, false, a}, Russia())->ClassName(),
                  expected[1][age]);
        EXPECT_EQ(Params({TPersonKind::Juridical, true, a}, Russia())->ClassName(),
                  expected[2][age]);
    }
}

// Each pair is a cost in roubles and its fee, and an upper limit belongs to the lower band: 200
// 000 pays 500 and 200 000,01 pays 1000. Country 1 or 2 makes the fee zero, checked for a physical
// car and for a juridical truck.
TEST(AutoTypes, CustomsFeeBands) {
    const std::pair<long double, int> cases[] = {
        {0, 500},          {200000, 500},      {200000.01L, 1000},    {450000, 1000},
        {1200000, 2000},   {1200000.5L, 5500}, {2500000, 5500},       {5000000, 7500},
        {10000000, 20000}, {30000000, 50000},  {30000000.01L, 100000}};
    for (const auto& [cost, fee] : cases) {
        TAutoPaymentRequest request = Russia();
        request.CostRub = cost;
        EXPECT_EQ(Params(kPhysical[1], request)->GetCustomsFee(), fee) << static_cast<double>(cost);
        request.Country = 1;
        EXPECT_EQ(Params(kPhysical[1], request)->GetCustomsFee(), 0);
        request.Country = 2;
        // Leaving age out gives Under3 through the Vehicle default.
        EXPECT_EQ(Params({TPersonKind::Juridical, true}, request)->GetCustomsFee(), 0);
    }
}

// Fields are age index, MadeIn, CustomsUnion, cost in euro and in roubles, volume, then the
// expected percent and euro-per-cm3 minimum. For the newest cars, MadeIn 0 gives 0 % and a minimum
// of 1 whatever the cost. Otherwise a set union flag picks the band by CostEuro (8500 is still 54
// %) and a clear one by CostRub (325 000 is still 54 %). Older ages charge only a volume-chosen
// minimum, and an Over7 car with MadeIn 0 still gets 5,0.
TEST(AutoTypes, PhysicalPersonDuty) {
    struct Case {
        int age;
        int madeIn;
        bool union_;
        long double costEuro, costRub, volume;
        int percent;
        long double minimum;
    };
    const Case cases[] = {
        {0, 0, true, 1e9L, 1e9L, 2000, 0, 1}, // made in Russia, whatever the cost
        {0, 1, true, 8500, 1e9L, 2000, 54, 2.5L},
        {0, 1, true, 8500.01L, 0, 2000, 48, 3.5L},
        {0, 1, true, 16700, 0, 2000, 48, 3.5L},
        {0, 1, true, 42300, 0, 2000, 48, 5.5L},
        {0, 1, true, 84500, 0, 2000, 48, 7.5L},
        {0, 1, true, 169000, 0, 2000, 48, 15},
        {0, 1, true, 169000.01L, 0, 2000, 48, 20},
        {0, 1, false, 1e9L, 325000, 2000, 54, 2.5L}, // flag clear: by roubles
        {0, 1, false, 0, 325000.01L, 2000, 48, 3.5L},
        {0, 1, false, 0, 6500001, 2000, 48, 20},
        {1, 1, true, 0, 0, 1000, 0, 1.5L}, // upper limits inclusive
        {1, 1, true, 0, 0, 1001, 0, 1.7L},
        {1, 1, true, 0, 0, 1800, 0, 2.5L},
        {1, 1, true, 0, 0, 2300, 0, 2.7L},
        {1, 1, true, 0, 0, 3000, 0, 3.0L},
        {1, 1, true, 0, 0, 3000.5L, 0, 3.6L},
        {2, 1, true, 0, 0, 999, 0, 3.0L}, // lower limits inclusive
        {2, 1, true, 0, 0, 1000, 0, 3.2L},
        {2, 1, true, 0, 0, 1500, 0, 3.5L},
        {2, 1, true, 0, 0, 1800, 0, 4.8L},
        {2, 1, true, 0, 0, 2300, 0, 5.0L},
        {3, 0, false, 0, 0, 2999.9L, 0, 5.0L},
        {3, 1, true, 0, 0, 3000, 0, 5.7L},
    };
    for (const Case& c : cases) {
        TAutoPaymentRequest request = Russia();
        request.MadeIn = c.madeIn;
        request.CustomsUnion = c.union_;
        request.CostEuro = c.costEuro;
        request.CostRub = c.costRub;
        request.Volume = c.volume;
        const TDutyRate duty = Params(kPhysical[c.age], request)->GetDutyRate();
        EXPECT_EQ(duty.Percent, c.percent) << c.age << " " << static_cast<double>(c.volume);
        EXPECT_EQ(duty.MinEuroPerCm3, c.minimum) << c.age << " " << static_cast<double>(c.volume);
    }
}

// Country 0 charges 25 % at the three youngest ages. Countries 1 and 2 charge 30 %, then 35 %, and
// no percentage from From5To7 on. Diesels have their own volume bands: 2500 cm3 gives 1,8 and 2501
// gives 2,35. The minimum need not grow with volume: at From3To5, 1600 cm3 gives 0,45 and 1400
// gives 0,5.
TEST(AutoTypes, JuridicalCarDuty) {
    struct Case {
        int age;
        int country;
        bool diesel;
        long double volume;
        int percent;
        long double minimum;
    };
    const Case cases[] = {
        {0, 0, false, 1000, 25, 1.0L},  {0, 0, false, 1001, 25, 1.1L},
        {0, 0, false, 3001, 25, 2.35L}, {0, 0, true, 1500, 25, 1.2L},
        {0, 0, true, 2500, 25, 1.8L},   {0, 0, true, 2501, 25, 2.35L},
        {0, 1, false, 1600, 30, 1.5L},  {0, 2, true, 2000, 30, 2.15L},
        {1, 0, false, 1600, 25, 0.45L}, {1, 0, false, 1400, 25, 0.5L},
        {1, 1, false, 3001, 35, 2.8L},  {1, 2, true, 1500, 35, 1.45L},
        {2, 0, true, 2600, 25, 1.0L},   {2, 1, false, 2300, 0, 4.0L},
        {2, 2, true, 1500, 0, 2.7L},    {3, 0, false, 1800, 0, 1.6L},
        {3, 0, true, 2500, 0, 2.2L},    {3, 1, false, 1000, 0, 2.5L},
    };
    for (const Case& c : cases) {
        TAutoPaymentRequest request = Russia();
        request.Country = c.country;
        request.Diesel = c.diesel;
        request.Volume = c.volume;
        const TDutyRate duty =
            Params({TPersonKind::Juridical, false, static_cast<TAutoAge>(c.age)}, request)
                ->GetDutyRate();
        EXPECT_EQ(duty.Percent, c.percent) << c.age << "/" << c.country << "/" << c.volume;
        EXPECT_EQ(duty.MinEuroPerCm3, c.minimum) << c.age << "/" << c.country << "/" << c.volume;
    }
}

// Mass bands decide new Russian trucks. For petrol, 5 pays 15 % and 5,1 pays 20 %; for diesel, 20
// pays 15 % and 20,1 drops to 10 %. Non-zero minimums occur only at From3To5 in country 2 and at
// the two oldest ages. Countries 1 and 2 charge no percentage from From5To7 on, and neither does
// country 0 at Over7.
TEST(AutoTypes, JuridicalTruckDuty) {
    struct Case {
        int age;
        int country;
        bool diesel;
        long double mass, volume;
        int percent;
        long double minimum;
    };
    const Case cases[] = {
        {0, 0, false, 5, 2000, 15, 0},    {0, 0, false, 5.1L, 2000, 20, 0},
        {0, 0, true, 5, 2000, 10, 0},     {0, 0, true, 20, 2000, 15, 0},
        {0, 0, true, 20.1L, 2000, 10, 0}, {0, 1, true, 30, 2000, 25, 0},
        {1, 0, false, 30, 2000, 20, 0},   {1, 0, true, 5, 2500, 10, 0},
        {1, 0, true, 5, 2501, 15, 0},     {1, 0, true, 20, 9000, 10, 0},
        {1, 0, true, 21, 9000, 15, 0},    {1, 2, true, 5.5L, 2000, 30, 2.2L},
        {1, 1, true, 5, 2000, 25, 0},     {1, 1, false, 9, 2000, 25, 0},
        {2, 0, false, 5, 2800, 20, 0.2L}, {2, 0, false, 5, 2801, 20, 0.1L},
        {2, 0, false, 6, 2000, 20, 0},    {2, 0, true, 5, 2000, 15, 0.2L},
        {2, 0, true, 20, 2000, 10, 1.0L}, {2, 0, true, 21, 2000, 15, 1.2L},
        {2, 1, true, 6, 2000, 0, 4.4L},   {2, 2, false, 6, 2000, 0, 2.0L},
        {3, 0, true, 40, 2000, 0, 1.0L},  {3, 1, true, 5.01L, 2000, 0, 4.4L},
        {3, 2, true, 5, 2000, 0, 2.0L},
    };
    for (const Case& c : cases) {
        TAutoPaymentRequest request = Russia();
        request.Country = c.country;
        request.Diesel = c.diesel;
        request.TruckWeight = c.mass;
        request.Volume = c.volume;
        const TDutyRate duty =
            Params({TPersonKind::Juridical, true, static_cast<TAutoAge>(c.age)}, request)
                ->GetDutyRate();
        EXPECT_EQ(duty.Percent, c.percent) << c.age << "/" << c.country << "/" << double(c.mass);
        EXPECT_EQ(duty.MinEuroPerCm3, c.minimum)
            << c.age << "/" << c.country << "/" << double(c.mass);
    }
}

// Each case is checked at all four ages, so in these cases the juridical excise and VAT depend on
// date, country, power and volume but not on age. Physical persons get zero for both. The rouble
// rates change on 1 January 2013, where 150 hp goes from 29 to 31 and 151 hp pays 302. In country
// 2 the excise starts above 3000 cm3, and trucks pay none in the cases shown.
TEST(AutoTypes, ExciseAndVat) {
    struct Case {
        bool truck;
        int country;
        TDateTime date;
        long double power;
        int unit;
        long double volume;
        long double excise;
        long double vat;
    };
    const Case cases[] = {
        {false, 0, EncodeDate(2012, 12, 31), 150, 0, 2000, 29, 18},
        {false, 0, EncodeDate(2013, 1, 1), 150, 0, 2000, 31, 18},
        {false, 0, EncodeDate(2013, 1, 1), 151, 0, 2000, 302, 18},
        {false, 0, EncodeDate(2007, 12, 31), 120, 0, 2000, 18, 18},
        {false, 0, EncodeDate(2008, 1, 1), 90, 0, 2000, 0, 18},
        {false, 0, EncodeDate(2008, 1, 1), 67.6L, 1, 2000, 19.26L, 18},
        {false, 0, EncodeDate(2010, 7, 1), 112.6L, 1, 2000, 235, 18},
        {false, 1, EncodeDate(2013, 5, 10), 120, 0, 2000, 1820, 20},
        {false, 1, EncodeDate(2013, 11, 10), 120, 0, 2000, 1980, 20},
        {false, 1, EncodeDate(2013, 1, 10), 200, 0, 2000, 17350, 20},
        {false, 2, EncodeDate(2013, 1, 10), 200, 0, 3000, 0, 12},
        {false, 2, EncodeDate(2013, 1, 10), 200, 0, 3001, 1, 12},
        {true, 0, EncodeDate(2013, 1, 10), 300, 0, 2000, 0, 18},
        {true, 2, EncodeDate(2013, 1, 10), 300, 0, 5000, 0, 12},
    };
    for (const Case& c : cases) {
        TAutoPaymentRequest request = Russia();
        request.Country = c.country;
        request.Date = c.date;
        request.Power = c.power;
        request.PowerUnit = c.unit;
        request.Volume = c.volume;
        for (int age = 0; age < 4; ++age) {
            const auto params =
                Params({TPersonKind::Juridical, c.truck, static_cast<TAutoAge>(age)}, request);
            EXPECT_EQ(params->GetExciseRate(), c.excise) << params->ClassName();
            EXPECT_EQ(params->GetVatRate(), c.vat) << params->ClassName();
            const auto physical = Params(kPhysical[age], request);
            EXPECT_EQ(physical->GetExciseRate(), 0);
            EXPECT_EQ(physical->GetVatRate(), 0);
        }
    }
}

// 67,5, 112,5 and 150 kW are 90, 150 and 200 hp times 0,75, so each kW column mirrors an hp
// column. Each class reads one euro scale (A, B or C) and one rouble scale (R1, R2 or R3) at the
// same index. These pairings need not match: a juridical From3To5 car uses B with R1. R2 differs
// from R1 only at 201 hp.
TEST(AutoTypes, DepositScalesOfEveryClass) {
    // Powers at each band limit, in hp then in kW.
    struct Power {
        long double value;
        int unit;
    };
    const Power powers[] = {{90, 0},    {150, 0},    {200, 0}, {201, 0},
                            {67.5L, 1}, {112.5L, 1}, {150, 1}, {150.1L, 1}};
    constexpr int A[8] = {3000, 7000, 15000, 25000, 3000, 7000, 15000, 25000};
    constexpr int B[8] = {3000, 7000, 15000, 15000, 3000, 7000, 15000, 15000};
    constexpr int C[8] = {4000, 4000, 6000, 6000, 4000, 4000, 6000, 6000};
    constexpr int R1[8] = {134905, 265263, 541586, 905549, 134905, 265263, 542058, 905549};
    constexpr int R2[8] = {134905, 265263, 541586, 686489, 134905, 265263, 542058, 905549};
    constexpr int R3[8] = {137679, 137679, 221677, 221677, 137679, 137679, 221677, 221677};
    const auto J = TPersonKind::Juridical;
    const struct {
        Vehicle vehicle;
        const int* euro;
        const int* rub;
    } cases[] = {
        {kPhysical[0], A, R1},
        {kPhysical[1], B, R2},
        {kPhysical[2], C, R3},
        {kPhysical[3], C, R3},
        {{J, false, TAutoAge::Under3}, A, R1},
        {{J, false, TAutoAge::From3To5}, B, R1},
        {{J, false, TAutoAge::From5To7}, B, R3},
        {{J, false, TAutoAge::Over7}, C, R3},
        {{J, true, TAutoAge::Under3}, A, R1},
        {{J, true, TAutoAge::From3To5}, A, R1},
        {{J, true, TAutoAge::From5To7}, B, R3},
        {{J, true, TAutoAge::Over7}, B, R3},
    };
    // Every class is checked at all eight powers; the printed index names the failing column.
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < std::size(powers); ++i) {
            TAutoPaymentRequest request = Russia();
            request.Power = powers[i].value;
            request.PowerUnit = powers[i].unit;
            const auto params = Params(c.vehicle, request);
            EXPECT_EQ(params->GetDepositEuro(), c.euro[i]) << params->ClassName() << " " << i;
            EXPECT_EQ(params->GetDepositRub(), c.rub[i]) << params->ClassName() << " " << i;
        }
    }
}

} // namespace
} // namespace orv
