// The build has no cairo (libcairo2-dev): the benchmark's cairo mode is skipped.
#include "CairoPdf.h"

namespace sk::bench {

bool CairoPdf::available()
{
    return false;
}

std::unique_ptr<CairoPdf> CairoPdf::open(const std::string&, double, double, int, bool)
{
    return nullptr;
}

} // namespace sk::bench
