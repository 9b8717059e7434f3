#pragma once
// Complex numbers as the interchange import meets them (coordinates given as complex values).
#include <memory>
#include <vector>

namespace planora {

class TCNumber {
public:
    TCNumber() = default;
    TCNumber(double i_rp, double i_ip) : rp(i_rp), ip(i_ip) {}

    [[nodiscard]] double getRealPart() const { return rp; }
    [[nodiscard]] double getImgPart() const { return ip; }
    [[nodiscard]] double getAbsLength() const;
    [[nodiscard]] bool isZero() const;
    [[nodiscard]] bool isReal() const;

    void plus(const TCNumber& cn2);
    void minus(const TCNumber& cn2);
    void times(const TCNumber& cn2);
    // self := self / cn2; false (self unchanged) when the squared absolute value of cn2 is at most Eps.
    [[nodiscard]] bool divideBy(const TCNumber& cn2);

    double rp = 0.0;
    double ip = 0.0;
};

// Owns its numbers.
class TCNumberList {
public:
    int Add(std::unique_ptr<TCNumber> n);
    [[nodiscard]] int Count() const { return static_cast<int>(m_items.size()); }
    // Item i; nullptr when i is outside 0..Count-1.
    [[nodiscard]] TCNumber* GetItem(int i) const;

private:
    std::vector<std::unique_ptr<TCNumber>> m_items;
};

} // namespace planora
