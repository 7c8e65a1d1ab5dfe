#include "SysUtils.h"

#include <clocale>
#include <cstring>
#include <locale.h>

std::string SystemErrorText(int errorNumber)
{
    // The "C" locale's texts are English; the program's own locale may be
    // Polish.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (english)
        return strerror_l(errorNumber, english);
    return std::strerror(errorNumber);
}
