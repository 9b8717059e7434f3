/*
 * Complex arithmetic that changes the left operand in place, and a list that owns its numbers.
 */
#include "math/Complex.h"

#include "math/MathBasics.h"

#include <cmath>

namespace planora {

double TCNumber::getAbsLength() const { return std::hypot(rp, ip); }

bool TCNumber::isZero() const { return getAbsLength() < Eps; }

bool TCNumber::isReal() const { return std::abs(ip) < Eps; }

void TCNumber::plus(const TCNumber& cn2)
{
    rp += cn2.rp;
    ip += cn2.ip;
}

void TCNumber::minus(const TCNumber& cn2)
{
    rp -= cn2.rp;
    ip -= cn2.ip;
}

void TCNumber::times(const TCNumber& cn2)
{
    // Copies first: ip needs the old rp, and cn2 may be this same number.
    const double a = rp, b = ip, c = cn2.rp, d = cn2.ip;
    rp = a * c - b * d;
    ip = a * d + b * c;
}

bool TCNumber::divideBy(const TCNumber& cn2)
{
    const double c = cn2.rp, d = cn2.ip;
    const double n = c * c + d * d;
    // Compares the squared length, refuses NaN too, and leaves the number unchanged. Otherwise
    // (-5+10i)/(3+4i) has n = 25 and gives 1+2i.
    if (!(n > Eps))
        return false;
    const double a = rp, b = ip;
    rp = (a * c + b * d) / n;
    ip = (b * c - a * d) / n;
    return true;
}

int TCNumberList::Add(std::unique_ptr<TCNumber> n)
{
    m_items.push_back(std::move(n));
    return Count() - 1;
}

// The list keeps ownership; a bad index gives null.
TCNumber* TCNumberList::GetItem(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return m_items[static_cast<std::size_t>(i)].get();
}

} // namespace planora
