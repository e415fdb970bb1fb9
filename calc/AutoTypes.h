#pragma once

#include "calc/AutoEnums.h"
#include "calc/AutoPaymentRequest.h"

#include <memory>
#include <string_view>

// Payment parameter sets: for one request they answer what the law of the
// calculation date settles. Person kind, vehicle kind and age category choose
// the class; the request's fields are what the operations look at.
namespace orv {

struct TDutyRate {
    int Percent = 0;               // of the cost
    long double MinEuroPerCm3 = 0; // minimum in euro per cm3 of engine volume
};

class TAutoPaymentParams {
public:
    explicit TAutoPaymentParams(const TAutoPaymentRequest& request) : Request(request) {}
    virtual ~TAutoPaymentParams() = default;
    TAutoPaymentParams(const TAutoPaymentParams&) = delete;
    TAutoPaymentParams& operator=(const TAutoPaymentParams&) = delete;

    // Whole roubles.
    virtual int GetCustomsFee() const;
    // Roubles per hp (Russia), Belarusian roubles per hp (Belarus), or
    // 100 tenge per cm3 (Kazakhstan).
    virtual long double GetExciseRate() const;
    // Percent.
    virtual long double GetVatRate() const;
    virtual TDutyRate GetDutyRate() const = 0;
    // Whole euro.
    virtual int GetDepositEuro() const = 0;
    // Whole roubles.
    virtual int GetDepositRub() const = 0;

    virtual std::string_view ClassName() const = 0;

protected:
    bool InRussia() const { return Request.Country == 0; }

    const TAutoPaymentRequest Request;
};

// Physical person, under 3 years.
class TAutoPaymentParams1 : public TAutoPaymentParams {
public:
    using TAutoPaymentParams::TAutoPaymentParams;
    TDutyRate GetDutyRate() const override;
    int GetDepositEuro() const override;
    int GetDepositRub() const override;
    std::string_view ClassName() const override { return "TAutoPaymentParams1"; }
};

// Physical person, 3 to 5 years.
class TAutoPaymentParams2 : public TAutoPaymentParams {
public:
    using TAutoPaymentParams::TAutoPaymentParams;
    TDutyRate GetDutyRate() const override;
    int GetDepositEuro() const override;
    int GetDepositRub() const override;
    std::string_view ClassName() const override { return "TAutoPaymentParams2"; }
};

// Physical person, 5 to 7 years.
class TAutoPaymentParams3 : public TAutoPaymentParams {
public:
    using TAutoPaymentParams::TAutoPaymentParams;
    TDutyRate GetDutyRate() const override;
    int GetDepositEuro() const override;
    int GetDepositRub() const override;
    std::string_view ClassName() const override { return "TAutoPaymentParams3"; }
};

// Physical person, over 7 years: answers as the 5 to 7 years set.
class TAutoPaymentParams4 : public TAutoPaymentParams3 {
public:
    using TAutoPaymentParams3::TAutoPaymentParams3;
    std::string_view ClassName() const override { return "TAutoPaymentParams4"; }
};

// Base of the juridical sets: excise and VAT by country.
class TAutoJuridicalPaymentParams : public TAutoPaymentParams {
public:
    using TAutoPaymentParams::TAutoPaymentParams;
    long double GetExciseRate() const override;
    long double GetVatRate() const override;
};

// Juridical person, car, under 3 years.
class TAutoJuridicalPaymentParams1 : public TAutoJuridicalPaymentParams {
public:
    using TAutoJuridicalPaymentParams::TAutoJuridicalPaymentParams;
    TDutyRate GetDutyRate() const override;
    int GetDepositEuro() const override;
    int GetDepositRub() const override;
    std::string_view ClassName() const override { return "TAutoJuridicalPaymentParams1"; }
};

// Juridical person, car, 3 to 5 years.
class TAutoJuridicalPaymentParams2 : public TAutoJuridicalPaymentParams {
public:
    using TAutoJuridicalPaymentParams::TAutoJuridicalPaymentParams;
    TDutyRate GetDutyRate() const override;
    int GetDepositEuro() const override;
    int GetDepositRub() const override;
    std::string_view ClassName() const override { return "TAutoJuridicalPaymentParams2"; }
};

// Juridical person, car, 5 to 7 years.
class TAutoJuridicalPaymentParams3 : public TAutoJuridicalPaymentParams {
public:
    using TAutoJuridicalPaymentParams::TAutoJuridicalPaymentParams;
    TDutyRate GetDutyRate() const override;
    int GetDepositEuro() const override;
    int GetDepositRub() const override;
    std::string_view ClassName() const override { return "TAutoJuridicalPaymentParams3"; }
};

// Juridical person, car, over 7 years.
class TAutoJuridicalPaymentParams4 : public TAutoJuridicalPaymentParams {
public:
    using TAutoJuridicalPaymentParams::TAutoJuridicalPaymentParams;
    TDutyRate GetDutyRate() const override;
    int GetDepositEuro() const override;
    int GetDepositRub() const override;
    std::string_view ClassName() const override { return "TAutoJuridicalPaymentParams4"; }
};

// Juridical person, truck, under 3 years. The truck classes descend from car
// classes, so what they do not override (the deposit) is their ancestor's.
class TAutoTruckJuridicalPaymentParams1 : public TAutoJuridicalPaymentParams1 {
public:
    using TAutoJuridicalPaymentParams1::TAutoJuridicalPaymentParams1;
    long double GetExciseRate() const override { return 0; }
    TDutyRate GetDutyRate() const override;
    std::string_view ClassName() const override { return "TAutoTruckJuridicalPaymentParams1"; }
};

// Juridical person, truck, 3 to 5 years.
class TAutoTruckJuridicalPaymentParams2 : public TAutoTruckJuridicalPaymentParams1 {
public:
    using TAutoTruckJuridicalPaymentParams1::TAutoTruckJuridicalPaymentParams1;
    TDutyRate GetDutyRate() const override;
    std::string_view ClassName() const override { return "TAutoTruckJuridicalPaymentParams2"; }
};

// Juridical person, truck, 5 to 7 years.
class TAutoTruckJuridicalPaymentParams3 : public TAutoJuridicalPaymentParams3 {
public:
    using TAutoJuridicalPaymentParams3::TAutoJuridicalPaymentParams3;
    long double GetExciseRate() const override { return 0; }
    TDutyRate GetDutyRate() const override;
    std::string_view ClassName() const override { return "TAutoTruckJuridicalPaymentParams3"; }
};

// Juridical person, truck, over 7 years.
class TAutoTruckJuridicalPaymentParams4 : public TAutoJuridicalPaymentParams3 {
public:
    using TAutoJuridicalPaymentParams3::TAutoJuridicalPaymentParams3;
    long double GetExciseRate() const override { return 0; }
    TDutyRate GetDutyRate() const override;
    std::string_view ClassName() const override { return "TAutoTruckJuridicalPaymentParams4"; }
};

// The set for a person kind, vehicle kind and age category. A physical
// person's truck is calculated as a car.
std::unique_ptr<TAutoPaymentParams> CreateAutoPaymentParams(TPersonKind person, bool truck,
                                                            TAutoAge age,
                                                            const TAutoPaymentRequest& request);

} // namespace orv
