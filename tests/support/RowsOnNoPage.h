#pragma once
// The bound controls that no created page carries (dialog 120 is never created either): rows of
// the control table a reload or a set-up file reaches, but no user sees.
#include <set>

#include "layouts/ControlIds.h"

namespace zz::test {

inline const std::set<int> kRowsOnNoPage = {
    ctl::kRow1773,   ctl::kRow1777,   ctl::kRow1781,   ctl::kRow1788,   ctl::kRow1795,
    ctl::kRow1802,   ctl::kRow1822,   ctl::kRow1828,   ctl::kRow1830,   ctl::kRow1832,
    ctl::kRow1834,   ctl::kRow1836,   ctl::kRowALCCM,  ctl::kRowALCS,   ctl::kRow1934,
    ctl::kRowPGINV0, ctl::kRowPGINV1, ctl::kRowPGINV2, ctl::kRowPGINV3, ctl::kRow2551,
    ctl::kRowSQLUT,  ctl::kRowFAS,    ctl::kRowABG,    ctl::kRow2694,   ctl::kRow2695,
    ctl::kRow2696,   ctl::kRow2870,   ctl::kRowMRMD1,  ctl::kRow2877,   ctl::kRow2878,
    ctl::kRow2879,   ctl::kRow2880,   ctl::kRowMRMD2,  ctl::kRow1900,   ctl::kRow1901,
    ctl::kRow1902,   ctl::kRowBOCM3,  ctl::kRowBOCM4,  ctl::kRow1935,   ctl::kRowDBSTO1,
    ctl::kRow1939,   ctl::kRowDBSTO2};

}  // namespace zz::test
