/*
 * Audits the built-in ControlTable against two reference listings: every row in table order with
 * its command and mnemonic, and the same rows grouped by kind, class, limits, default and
 * set-up-file flag. A fixture gives each test a fresh table that reports through a
 * RecordingMessageSink, so tests check both return values and exactly which warnings a call shows.
 * Further tests cover counts other code relies on, command ids shared by several rows, silent and
 * failing lookups, the changed state cleared by CommitAll, SetMasterFileCommand, and readable
 * counts that a table computes once.
 */
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "binding/ControlTable.h"
#include "command/CommandTable.h"
#include "layouts/ControlIds.h"
#include "platform/RecordingMessageSink.h"
#include "support/RowsOnNoPage.h"

namespace zz {
namespace {

// The expected rows in table order, each as "ctrlId MNEMONIC(cmdId)"; a row whose command has no
// mnemonic is written "ctrlId (cmdId)". Kept as the reference list the table is audited against.
// clang-format off
const char* const kExpectedRowList =
    "1349 TI(19); 1350 TA(20); 1352 TO(18); 1356 LS1(22); 1361 LI1(26); 2907 LS2(23); "
    "2908 LI2(27); 5139 LS3(24); 5140 LI3(28); 5141 LS8(25); 5142 LI8(29); 2343 PGDEV(30); "
    "2296 PGL0(31); 2304 PGST0(35); 2312 PGEN0(39); 2321 PGRPT0(43); 2329 PGCM0(47); "
    "2335 PGSM0(51); 2298 PGL1(32); 2306 PGST1(36); 2314 PGEN1(40); 2323 PGRPT1(44); "
    "2330 PGCM1(48); 2336 PGSM1(52); 2300 PGL2(33); 2308 PGST2(37); 2316 PGEN2(41); "
    "2325 PGRPT2(45); 2332 PGCM2(49); 2337 PGSM2(53); 2302 PGL3(34); 2310 PGST3(38); "
    "2319 PGEN3(42); 2327 PGRPT3(46); 2334 PGCM3(50); 2338 PGSM3(54); 2339 ND0IN1(55); "
    "2341 ND1IN1(56); 2340 ND0IN2(57); 2342 ND1IN2(58); 2345 PGIN0(59); 2349 PGINV0(63); "
    "2346 PGIN1(60); 2350 PGINV1(64); 2347 PGIN2(61); 2351 PGINV2(65); 2348 PGIN3(62); "
    "2352 PGINV3(66); 2353 ND0INV1(67); 2354 ND0INV2(68); 2355 ND1INV1(69); 2356 ND1INV2(70); "
    "2909 OPTFL(71); 1406 HB(154); 1408 VB(155); 1354 BA(75); 1357 OFL(76); 1359 HTL(77); "
    "2513 OFC(78); 2515 WTC(79); 1407 CLCFG(80); 5129 TAGM(81); 5127 ROIC(82); 5128 FDBMD(83); "
    "5130 ISMD(84); 5131 ISSMD(85); 5132 ISH(86); 5134 ISV(87); 5122 RVX(88); 5123 RVY(89); "
    "5138 OLMD(90); 1363 AR(91); 1338 PE(11); 1343 PER(12); 1345 PEG(13); 1347 PEB(14); "
    "1341 TM(16); 1337 EM(9); 1368 ETM(10); 2542 IGM(93); 1055 FGA(94); 2539 AGC(98); "
    "1366 AGCF(100); 1369 AGCGA(101); 1370 AGCGI(102); 1782 PGR(103); 1786 PGB(104); "
    "1787 FGR(105); 1789 FGG(106); 1791 FGB(107); 1797 BL(108); 1754 BLR1(112); 1759 BLB1(113); "
    "1580 AWB(127); 2538 ASC(133); 2541 EMOP(135); 1376 ASCEA(136); 1377 ASCEI(137); "
    "1381 LUTC(138); 2575 GMA(139); 2518 LUTR(143); 2520 LUTR(143); 2524 LUTG(144); "
    "2526 LUTG(144); 2530 LUTB(145); 2532 LUTB(145); 1386 TPN(146); 1387 BMW(156); "
    "1404 SDM(150); 1868 SDCM(151); 1405 RS(152); 1413 BMS(158); 1410 BMTHWR(163); "
    "2882 BMCLRR(164); 1417 (165); 1424 BMPXWR(166); 1438 BMPYWR(167); 2581 BNUMR(168); "
    "1415 BMTHWG(169); 2883 BMCLRG(170); 1423 (171); 1427 BMPXWG(172); 1441 BMPYWG(173); "
    "2585 BNUMR(168); 1445 BMTHWB(175); 2884 BMCLRB(176); 1456 (177); 1449 BMPXWB(178); "
    "1460 BMPYWB(179); 2589 BNUMB(180); 5166 BMR(181); 5119 ALCCR(645); 5120 ALCCC(646); "
    "1870 ALCCM(647); 1885 ALCS(433); 2896 ALCR(648); 2540 ALCA(184); 1943 ALCLR(185); "
    "1944 ALCLMR(186); 1945 ALCLML(187); 1946 ALCLL(188); 1947 ALCMLR(189); 1948 ALCMLMR(190); "
    "1949 ALCMLML(191); 1950 ALCMLL(192); 1951 ALCMHR(193); 1952 ALCMHMR(194); "
    "1953 ALCMHML(195); 1954 ALCMHL(196); 1955 ALCHR(197); 1956 ALCHMR(198); 1957 ALCHML(199); "
    "1958 ALCHL(200); 2543 AWBA(201); 1959 AWBLR(202); 1960 AWBLMR(203); 1961 AWBLML(204); "
    "1962 AWBLL(205); 1963 AWBMLR(206); 1964 AWBMLMR(207); 1965 AWBMLML(208); 1966 AWBMLL(209); "
    "1967 AWBMHR(210); 1968 AWBMHMR(211); 1969 AWBMHML(212); 1970 AWBMHL(213); 1971 AWBHR(214); "
    "1972 AWBHMR(215); 1973 AWBHML(216); 1974 AWBHL(217); 2551 (223); 2569 SQIDX(382); "
    "2571 SQRST(383); 2572 SQLUT(384); 2573 CLCF(385); 2594 VPB(386); 2608 ABG(389); "
    "2661 HBM(392); 2664 VBM(393); 2703 AWBS(553); 1650 (408); 1452 (410); 1457 (410); "
    "1461 (411); 1465 (411); 2553 (412); 2557 (414); 2559 (414); 2563 (415); 2565 (415); "
    "1470 (424); 1832 (435); 1834 (436); 1836 (437); 1773 (440); 1777 (441); 1781 (442); "
    "1822 (443); 1828 (444); 1830 (445); 1788 (446); 1795 (447); 1802 (448); 1900 (483); "
    "1901 (484); 1902 (485); 1903 BOCM3(486); 1904 BOCM4(487); 1934 (493); 1935 (494); "
    "1937 DBSTO1(495); 1939 (496); 1941 DBSTO2(497); 2580 FAS(529); 1871 ATCS(531); "
    "2920 AWRS(128); 2584 FBNUM(532); 2588 FBBNUM(533); 2695 (550); 2694 (551); 2696 (552); "
    "2712 MRW0(556); 2714 MRW1(557); 2716 MRW2(558); 2718 MRW3(559); 2744 MRW4(560); "
    "2752 MRW5(561); 2760 MRW6(562); 2768 MRW7(563); 2720 MRH0(564); 2722 MRH1(565); "
    "2724 MRH2(566); 2726 MRH3(567); 2746 MRH4(568); 2754 MRH5(569); 2762 MRH6(570); "
    "2770 MRH7(571); 2728 MROX0(572); 2730 MROX1(573); 2732 MROX2(574); 2734 MROX3(575); "
    "2748 MROX4(576); 2756 MROX5(577); 2764 MROX6(578); 2772 MROX7(579); 2736 MROY0(580); "
    "2738 MROY1(581); 2740 MROY2(582); 2742 MROY3(583); 2750 MROY4(584); 2758 MROY5(585); "
    "2766 MROY6(586); 2774 MROY7(587); 2872 MRMD(588); 2906 MRMD(588); 5174 MRMD(588); "
    "5175 MROH(589); 5177 MROV(590); 2781 SQF(224); 2783 SQNI(225); 2797 SQHB(235); "
    "2798 SQVB(236); 2785 SQW(226); 2787 SQH(227); 2789 SQOX(228); 2791 SQOY(229); "
    "2793 SQGA(230); 2795 SQPE(231); 2912 SQPER(232); 2914 SQPEG(233); 2916 SQPEB(234); "
    "2799 SQLUT(237); 2800 SQBL(238); 2802 SQGR(239); 2918 SQGG(240); 2804 SQGB(241); "
    "2806 EB(0); 2807 CSQI(219); 2779 EB(0); 2901 SQM(220); 2902 SQSEL(221); 2910 SQSS(222); "
    "2810 CE0(605); 2811 CR0(606); 2814 CV0(607); 2812 CV0(607); 2815 CE1(608); 2816 CR1(609); "
    "2819 CV1(610); 2817 CV1(610); 2820 CE2(611); 2821 CR2(612); 2824 CV2(613); 2822 CV2(613); "
    "2877 (614); 2878 (615); 2880 (616); 2879 (616); 2868 USC0(617); 2869 USC1(618); "
    "2871 USC2(619); 2873 USC3(620); 2870 (621); 1422 FCBDRT(622); 2898 SBDRT(623); "
    "2660 CTM(624); 2662 CTRM(625); 2631 CMVRR(626); 2633 CMVRG(627); 2635 CMVRB(628); "
    "2637 CMVGR(629); 2640 CMVGG(630); 2643 CMVGB(631); 2646 CMVBR(632); 2649 CMVBG(633); "
    "2652 CMVBB(634); 2665 EDGEN(635); 2675 EDGLV(636); 2667 COLEN(637); 2655 CEVALR(638); "
    "2657 CEVALCY(639); 2659 CEVALG(640); 2669 CEVALMG(641); 2671 CEVALB(642); "
    "2673 CEVALYL(643); 1382 TD(644); 5143 PSAMD(649); 5144 PSAHR(650); 5145 PSAHB(651); "
    "5146 PSAVR(652); 5147 PSAVB(653); 5152 PSCMD(654); 5153 CACMD(655); 5154 CACPSR(656); "
    "5155 CACPSB(657); 5158 CACCOR(658); 5160 CACCOB(659); 5162 CACOH(660); 5164 CACOV(661); ";
// clang-format on

struct ExpectedGroup {
    // defaultValue is checked against both dataValue and sentValue of each row, so a fresh row
    // must hold its default in both.
    int kind, paramClass, minValue, maxValue, defaultValue;
    // Compared with the row's masterFile field, which the table stores as 1 or 0.
    bool masterFile;
    const char* rows;  // "ctrlId MNEMONIC" or "ctrlId (cmdId)", comma separated
};

// Rows grouped by identical kind, class, limits, default and set-up-file flag.
// clang-format off
const std::vector<ExpectedGroup> kExpectedGroups = {
    {4, 1, 0, 0, 0, true,
     "1349 TI, 1350 TA, 1352 TO, 2329 PGCM0, 2335 PGSM0, 2330 PGCM1, 2336 PGSM1, "
     "2332 PGCM2, 2337 PGSM2, 2334 PGCM3, 2338 PGSM3, 2339 ND0IN1, 2341 ND1IN1, "
     "2340 ND0IN2, 2342 ND1IN2, 1341 TM, 1337 EM, 1386 TPN, 1387 BMW, 2573 CLCF"},
    {4, 1, 0, 0, 0, false,
     "1356 LS1, 1361 LI1, 2907 LS2, 2908 LI2, 5139 LS3, 5140 LI3, 5141 LS8, 5142 LI8, "
     "1580 AWB, 1404 SDM, 1868 SDCM, 2572 SQLUT, 2594 VPB, 2608 ABG, 2799 SQLUT, 2811 CR0, "
     "2814 CV0, 2812 CV0, 2816 CR1, 2819 CV1, 2817 CV1, 2821 CR2, 2824 CV2, 2822 CV2, "
     "2878 (615), 2880 (616), 2879 (616), 2868 USC0, 2869 USC1, 2871 USC2, 2873 USC3, "
     "2870 (621)"},
    {6, 1, 1, 4096, 1, true,
     "2343 PGDEV"},
    {6, 1, 1, 1048575, 1, true,
     "2296 PGL0, 2312 PGEN0, 2298 PGL1, 2314 PGEN1, 2300 PGL2, 2316 PGEN2, 2302 PGL3, "
     "2319 PGEN3"},
    {6, 1, 0, 1048574, 0, true,
     "2304 PGST0, 2306 PGST1, 2308 PGST2, 2310 PGST3"},
    {6, 1, 0, 255, 0, true,
     "2321 PGRPT0, 2323 PGRPT1, 2325 PGRPT2, 2327 PGRPT3"},
    {4, 1, 0, 18, 0, true,
     "2345 PGIN0, 2346 PGIN1, 2347 PGIN2, 2348 PGIN3"},
    {4, 1, 0, 1, 0, true,
     "2349 PGINV0, 2350 PGINV1, 2351 PGINV2, 2352 PGINV3, 2353 ND0INV1, 2354 ND0INV2, "
     "2355 ND1INV1, 2356 ND1INV2, 5127 ROIC, 5128 FDBMD, 5130 ISMD, 5131 ISSMD, 5122 RVX, "
     "5123 RVY, 1368 ETM, 2542 IGM, 2541 EMOP, 5174 MRMD, 2665 EDGEN, 2667 COLEN, "
     "5143 PSAMD, 5153 CACMD"},
    {4, 1, 0, 5, 0, true,
     "2909 OPTFL"},
    {4, 1, 1, 2, 1, true,
     "1406 HB, 1408 VB"},
    {4, 1, 3, 5, 3, true,
     "1354 BA"},
    {6, 1, 0, 2048, 0, true,
     "1357 OFL, 2736 MROY0, 2738 MROY1, 2740 MROY2, 2742 MROY3, 2750 MROY4, 2758 MROY5, "
     "2766 MROY6, 2774 MROY7"},
    {6, 1, 8, 2056, 2056, true,
     "1359 HTL, 2720 MRH0, 2722 MRH1, 2724 MRH2, 2726 MRH3, 2746 MRH4, 2754 MRH5, "
     "2762 MRH6, 2770 MRH7"},
    {6, 1, 0, 2368, 0, true,
     "2513 OFC, 2728 MROX0, 2730 MROX1, 2732 MROX2, 2734 MROX3, 2748 MROX4, 2756 MROX5, "
     "2764 MROX6, 2772 MROX7"},
    {6, 1, 96, 2464, 2464, true,
     "2515 WTC, 2712 MRW0, 2714 MRW1, 2716 MRW2, 2718 MRW3, 2744 MRW4, 2752 MRW5, "
     "2760 MRW6, 2768 MRW7"},
    {4, 1, 0, 3, 1, true,
     "1407 CLCFG, 2675 EDGLV"},
    {4, 1, 0, 4, 0, true,
     "5129 TAGM, 2810 CE0, 2815 CE1, 2820 CE2"},
    {6, 1, 256, 4096, 4096, true,
     "5132 ISH, 5134 ISV"},
    {4, 1, 0, 3, 0, true,
     "5138 OLMD, 2662 CTRM"},
    {6, 1, 1, 8000000, 1, true,
     "1363 AR, 1338 PE, 1343 PER, 1345 PEG, 1347 PEB"},
    {6, 1, 100, 800, 100, true,
     "1055 FGA, 1370 AGCGI"},
    {4, 1, 0, 2, 0, true,
     "2539 AGC, 2538 ASC, 2660 CTM, 5152 PSCMD, 5154 CACPSR, 5155 CACPSB"},
    {6, 1, 30, 95, 30, true,
     "1366 AGCF"},
    {6, 1, 101, 800, 101, true,
     "1369 AGCGA"},
    {6, 1, 90, 110, 100, true,
     "1782 PGR, 1786 PGB"},
    {6, 1, 100, 6400, 100, true,
     "1787 FGR, 1789 FGG, 1791 FGB"},
    {6, 1, -133, 255, 0, true,
     "1797 BL"},
    {6, 1, -64, 64, 0, true,
     "1754 BLR1, 1759 BLB1, 5144 PSAHR, 5145 PSAHB, 5146 PSAVR, 5147 PSAVB"},
    {6, 1, 100, 8000000, 100, true,
     "1376 ASCEA, 1377 ASCEI"},
    {4, 1, 0, 2, 0, false,
     "1381 LUTC, 2575 GMA, 2695 (550), 2694 (551), 2696 (552)"},
    {6, 1, 0, 256, 0, false,
     "2518 LUTR, 2524 LUTG, 2530 LUTB"},
    {6, 1, 0, 4095, 0, false,
     "2520 LUTR, 2526 LUTG, 2532 LUTB"},
    {7, 0, 0, 0, 0, false,
     "1405 RS, 1413 BMS, 2882 BMCLRR, 2581 BNUMR, 2883 BMCLRG, 2585 BNUMR, 2884 BMCLRB, "
     "2589 BNUMB, 5166 BMR, 2569 SQIDX, 2571 SQRST, 1650 (408), 2553 (412), 2584 FBNUM, "
     "2588 FBBNUM, 2806 EB"},
    {6, 1, 1, 100, 1, true,
     "1410 BMTHWR, 1415 BMTHWG, 1445 BMTHWB"},
    {6, 0, 1, 200, 1, false,
     "1417 (165), 1423 (171), 1456 (177)"},
    {6, 1, -1, 2559, -1, false,
     "1424 BMPXWR, 1427 BMPXWG, 1449 BMPXWB"},
    {6, 1, -1, 2047, -1, false,
     "1438 BMPYWR, 1441 BMPYWG, 1460 BMPYWB"},
    {4, 1, 0, 1, 1, false,
     "5119 ALCCR"},
    {4, 1, 0, 2, 1, false,
     "5120 ALCCC"},
    {4, 1, 0, 1, 0, false,
     "1870 ALCCM, 2901 SQM, 2902 SQSEL"},
    {6, 1, 1, 8, 4, true,
     "1885 ALCS, 2703 AWBS"},
    {6, 1, 1, 100, 90, true,
     "2896 ALCR"},
    {1, 1, 0, 1, 0, true,
     "2540 ALCA, 2543 AWBA"},
    {1, 1, 0, 1, 1, true,
     "1943 ALCLR, 1944 ALCLMR, 1945 ALCLML, 1946 ALCLL, 1947 ALCMLR, 1948 ALCMLMR, "
     "1949 ALCMLML, 1950 ALCMLL, 1951 ALCMHR, 1952 ALCMHMR, 1953 ALCMHML, 1954 ALCMHL, "
     "1955 ALCHR, 1956 ALCHMR, 1957 ALCHML, 1958 ALCHL, 1959 AWBLR, 1960 AWBLMR, "
     "1961 AWBLML, 1962 AWBLL, 1963 AWBMLR, 1964 AWBMLMR, 1965 AWBMLML, 1966 AWBMLL, "
     "1967 AWBMHR, 1968 AWBMHMR, 1969 AWBMHML, 1970 AWBMHL, 1971 AWBHR, 1972 AWBHMR, "
     "1973 AWBHML, 1974 AWBHL"},
    {6, 1, 1, 255, 1, false,
     "2551 (223), 2781 SQF"},
    {4, 1, 0, 1, 1, true,
     "2661 HBM, 2664 VBM"},
    {6, 2, 1, 512, 1, false,
     "1452 (410), 1461 (411), 2557 (414), 2563 (415)"},
    {6, 2, -1, 2559, 0, false,
     "1457 (410), 2559 (414)"},
    {6, 2, -1, 2047, 0, false,
     "1465 (411), 2565 (415)"},
    {4, 2, 0, 0, 0, false,
     "1470 (424), 1934 (493)"},
    {6, 2, -891, 1000, 0, false,
     "1832 (435), 1834 (436), 1836 (437)"},
    {6, 2, 8192, 24576, 0, false,
     "1773 (440), 1777 (441), 1781 (442), 1822 (443), 1828 (444), 1830 (445)"},
    {6, 2, -64, 64, 0, false,
     "1788 (446), 1795 (447), 1802 (448)"},
    {4, 2, 0, 0, 1, false,
     "1900 (483)"},
    {6, 2, 0, 255, 98, false,
     "1901 (484), 1902 (485), 1903 BOCM3, 1904 BOCM4"},
    {6, 2, 0, 255, 0, false,
     "1935 (494), 1937 DBSTO1, 1939 (496), 1941 DBSTO2"},
    {4, 2, 0, 1, 0, false,
     "2580 FAS"},
    {7, 2, 0, 0, 0, false,
     "1871 ATCS, 2920 AWRS"},
    {7, 1, 0, 1, 0, true,
     "2872 MRMD"},
    {6, 1, 0, 1, 0, true,
     "2906 MRMD"},
    {6, 1, 1, 8, 0, true,
     "5175 MROH, 5177 MROV"},
    {6, 1, 0, 32, 1, false,
     "2783 SQNI"},
    {4, 1, 1, 2, 1, false,
     "2797 SQHB, 2798 SQVB"},
    {6, 1, 96, 2464, 2464, false,
     "2785 SQW"},
    {6, 1, 8, 2056, 2056, false,
     "2787 SQH"},
    {6, 1, 0, 2368, 0, false,
     "2789 SQOX"},
    {6, 1, 0, 2048, 0, false,
     "2791 SQOY"},
    {6, 1, 100, 800, 100, false,
     "2793 SQGA"},
    {6, 1, 10, 8000000, 18000, false,
     "2795 SQPE, 2912 SQPER, 2914 SQPEG, 2916 SQPEB"},
    {6, 1, -133, 255, 0, false,
     "2800 SQBL"},
    {6, 1, 100, 6400, 0, false,
     "2802 SQGR, 2918 SQGG, 2804 SQGB"},
    {6, 1, 1, 32, 1, true,
     "2807 CSQI"},
    {6, 1, 1, 32, 1, false,
     "2779 EB, 2910 SQSS"},
    {4, 1, 0, 4, 0, false,
     "2877 (614)"},
    {4, 2, 1, 64, 1, true,
     "1422 FCBDRT"},
    {6, 2, 1, 64, 1, false,
     "2898 SBDRT"},
    {6, 1, -20, 20, 10, true,
     "2631 CMVRR, 2633 CMVRG, 2635 CMVRB, 2637 CMVGR, 2640 CMVGG, 2643 CMVGB, 2646 CMVBR, "
     "2649 CMVBG, 2652 CMVBB"},
    {6, 1, 0, 10, 0, true,
     "2655 CEVALR, 2657 CEVALCY, 2659 CEVALG, 2669 CEVALMG, 2671 CEVALB, 2673 CEVALYL"},
    {6, 1, 0, 500000, 0, true,
     "1382 TD"},
    {6, 1, -256, 256, 0, true,
     "5158 CACCOR, 5160 CACCOB"},
    {6, 1, -128, 127, 0, true,
     "5162 CACOH, 5164 CACOV"},
};
// clang-format on

struct ListedRow {
    // One parsed entry of kExpectedRowList; mnemonic is the empty string for entries written
    // "ctrlId (cmdId)".
    int ctrlId;
    std::string mnemonic;
    int cmdId;
};

std::vector<ListedRow> ExpectedRows() {
    std::vector<ListedRow> rows;
    // Matches digits, a space, an optional run of capitals and digits, the command id in
    // parentheses and a semicolon: "1349 TI(19);" gives 1349, "TI", 19 and "1417 (165);" gives
    // 1417, "", 165. Malformed entries are skipped without error, which is why the callers assert
    // the total of 339.
    const std::regex item(R"((\d+) ([A-Z0-9]*)\((\d+)\);)");
    std::string text = kExpectedRowList;
    for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) {
        rows.push_back({std::stoi((*it)[1]), (*it)[2], std::stoi((*it)[3])});
    }
    return rows;
}

// sink is declared before table on purpose: members are built in declaration order, and the table
// is constructed with the sink, so swapping the two lines would hand it a sink not yet
// constructed.
class ControlTableTest : public ::testing::Test {
protected:
    RecordingMessageSink sink;
    ControlTable table{sink};

    // The one message the last call showed: text, warning icon, OK, default caption.
    void ExpectOneWarning(const std::string& text) {
        // An ASSERT inside a void helper returns only from the helper, so the test goes on; the
        // text is streamed so a failure shows which warning was expected.
        ASSERT_EQ(sink.messages.size(), 1u) << text;
        EXPECT_EQ(sink.messages[0].text, text);
        EXPECT_EQ(sink.messages[0].caption, "");
        EXPECT_EQ(sink.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(sink.messages[0].buttons, MsgButtons::Ok);
        // Clearing here lets the next call in the same test be checked from an empty sink.
        sink.Clear();
    }
    // Also clears, so a test may check silence and then go on making calls.
    void ExpectSilent() {
        EXPECT_TRUE(sink.messages.empty());
        sink.Clear();
    }
};

// ---- The built-in rows ---------------------------------------------------------------------

TEST_F(ControlTableTest, RowsInTableOrderWithTheirCommands) {
    // Both the parsed list and the built-in rows must hold 339 rows before the index-by-index
    // comparison below can be trusted.
    const std::vector<ListedRow> expected = ExpectedRows();
    ASSERT_EQ(expected.size(), 339u);
    ASSERT_EQ(table.RowCount(), ControlTable::kRowCount);
    ASSERT_EQ(ControlTable::BuiltinRows().size(), 339u);
    // Rows are compared by position, so this test fails on reordering as well as on a wrong id.
    for (int i = 0; i < table.RowCount(); ++i) {
        SCOPED_TRACE(expected[i].ctrlId);
        EXPECT_EQ(table.Row(i).ctrlId, expected[i].ctrlId);
        EXPECT_EQ(table.Row(i).cmdId, expected[i].cmdId);
        // Every command id is valid and carries exactly the listed mnemonic (empty included).
        ASSERT_TRUE(CommandTable::IsValidId(table.Row(i).cmdId));
        // An entry written with only "(cmdId)" expects an empty mnemonic here, so a command that
        // gains a mnemonic also fails the test.
        EXPECT_EQ(CommandTable::GetMnemonic(table.Row(i).cmdId), expected[i].mnemonic);
    }
}

TEST_F(ControlTableTest, ValuesOfEveryRow) {
    // An item is either "ctrlId MNEMONIC" (group 2) or "ctrlId (cmdId)" (group 3); the comma and
    // space between items are simply skipped by the iterator.
    const std::regex item(R"((\d+) (?:([A-Z0-9]+)|\((\d+)\)))");
    std::set<int> seen;
    for (const ExpectedGroup& g : kExpectedGroups) {
        std::string text = g.rows;
        for (std::sregex_iterator it(text.begin(), text.end(), item), end; it != end; ++it) {
            const int ctrlId = std::stoi((*it)[1]);
            SCOPED_TRACE(ctrlId);
            // Rejects an id placed in two groups; together with the final count of 339 and the
            // unique ids checked elsewhere, every row is covered exactly once.
            EXPECT_TRUE(seen.insert(ctrlId).second) << "listed twice";
            const int index = table.FindRow(ctrlId);
            ASSERT_GE(index, 0);
            const ControlBinding& row = table.Row(index);
            // Mnemonic entries are checked through the row command's mnemonic, number entries
            // directly against cmdId.
            if ((*it)[2].matched) {
                EXPECT_EQ(CommandTable::GetMnemonic(row.cmdId), (*it)[2].str());
            } else {
                EXPECT_EQ(row.cmdId, std::stoi((*it)[3]));
            }
            EXPECT_EQ(row.kind, g.kind);
            // No built-in row starts with a spin widening, whatever its group.
            EXPECT_EQ(row.spinWiden, 0);
            EXPECT_EQ(row.paramClass, g.paramClass);
            EXPECT_EQ(row.minValue, g.minValue);
            EXPECT_EQ(row.maxValue, g.maxValue);
            EXPECT_EQ(row.dataValue, g.defaultValue);
            EXPECT_EQ(row.sentValue, g.defaultValue);
            EXPECT_EQ(row.masterFile, g.masterFile ? 1 : 0);
        }
    }
    EXPECT_EQ(seen.size(), 339u);
}

TEST_F(ControlTableTest, CountsOtherCodeReliesOn) {
    // Tallies taken straight from the rows, then compared with fixed totals and with the table's
    // own counters.
    int buttons = 0, factory = 0, master = 0, readableUser = 0;
    std::set<int> ctrlIds;
    for (int i = 0; i < table.RowCount(); ++i) {
        const ControlBinding& row = table.Row(i);
        ctrlIds.insert(row.ctrlId);
        buttons += row.kind == kKindButton;
        factory += row.paramClass == kClassFactory;
        master += row.masterFile == 1;
        // Booleans are added as 0 or 1; a readable user row must pass both conditions.
        readableUser += table.IsReadableRow(i) && row.paramClass == kClassUser;
        // Readability depends only on kind: every row is readable except buttons.
        EXPECT_EQ(table.IsReadableRow(i), row.kind != kKindButton);
        // -1 is the terminator id, which no real row may use.
        EXPECT_NE(row.ctrlId, -1);
    }
    EXPECT_EQ(ctrlIds.size(), 339u) << "control ids must be unique";
    EXPECT_EQ(buttons, 19);
    EXPECT_EQ(factory, 36);
    EXPECT_EQ(master, 210);
    EXPECT_EQ(readableUser, 283);
    // 320 is the 339 rows less the 19 buttons counted above.
    EXPECT_EQ(table.CountReadableRows(), 320);
    EXPECT_EQ(table.CountReadableUserRows(), 283);

    // Two rows whose flags combine in a way the grouped listing also states: the baud-rate row is
    // a factory parameter kept in the set-up file, and the first MRMD row is a button kept in the
    // set-up file.
    const ControlBinding& fcbdrt = table.Row(table.FindRow(ctl::kDeviceSerialPortBaudRate));
    EXPECT_EQ(fcbdrt.paramClass, kClassFactory);
    EXPECT_EQ(fcbdrt.masterFile, 1);
    const ControlBinding& mrmd = table.Row(table.FindRow(ctl::kRowMRMD1));
    EXPECT_EQ(mrmd.kind, kKindButton);
    EXPECT_EQ(mrmd.masterFile, 1);
    // None of the lookups above may have shown a message.
    ExpectSilent();
}

TEST_F(ControlTableTest, SharedCommandIdsFindTheFirstRow) {
    // Every command id used by more than one row, with its control ids in table order; the first
    // of each list is the row ToCtrlId must return.
    const std::map<int, std::vector<int>> shared = {
        {143, {ctl::kLUTIndexR, ctl::kLUTDataR}},
        {144, {ctl::kLUTIndexG, ctl::kLUTDataG}},
        {145, {ctl::kLUTIndexB, ctl::kLUTDataB}},
        {168,
         {ctl::kBlemishWhiteRedThresholdReadButton, ctl::kBlemishWhiteGreenThresholdReadButton}},
        {410, {ctl::kBlemishBlackHorizontalIndex, ctl::kBlemishBlackHorizontal}},
        {411, {ctl::kBlemishBlackVerticalIndex, ctl::kBlemishBlackVertical}},
        {414, {ctl::kBlemishWhiteHorizontalIndex, ctl::kBlemishWhiteHorizontal}},
        {415, {ctl::kBlemishWhiteVerticalIndex, ctl::kBlemishWhiteVertical}},
        {588, {ctl::kRowMRMD1, ctl::kRowMRMD2, ctl::kMultiROIMode}},
        {0, {ctl::kSequencerSettingsWriteButton, ctl::kSequencerSettingsIndex}},
        {607, {ctl::kCounter0ReadButton, ctl::kCounter0Value}},
        {610, {ctl::kCounter1ReadButton, ctl::kCounter1Value}},
        {613, {ctl::kCounter2ReadButton, ctl::kCounter2Value}},
        {616, {ctl::kRow2880, ctl::kRow2879}},
    };
    // Groups control ids by command id while walking the rows in table order, so each list keeps
    // table order.
    std::map<int, std::vector<int>> actual;
    for (int i = 0; i < table.RowCount(); ++i)
        actual[table.Row(i).cmdId].push_back(table.Row(i).ctrlId);
    // erase returns the following iterator, so the loop moves on whether an entry was dropped or
    // kept.
    for (auto it = actual.begin(); it != actual.end();) {
        it = it->second.size() > 1 ? std::next(it) : actual.erase(it);
    }
    // Exact equality also proves no other command id is shared.
    EXPECT_EQ(actual, shared);
    for (const auto& [cmdId, ctrlIds] : shared)
        EXPECT_EQ(table.ToCtrlId(cmdId), ctrlIds.front()) << cmdId;
    // Command 588 has three rows and command 0 two; both resolve to the first row in table order.
    EXPECT_EQ(table.ToCtrlId(588), ctl::kRowMRMD1);
    EXPECT_EQ(table.ToCtrlId(0), ctl::kSequencerSettingsWriteButton);
    ExpectSilent();
}

TEST_F(ControlTableTest, RowsOnNoPageAreOrdinaryRows) {
    // Ids from kRowsOnNoPage have no control on any page, yet must be found, mapped to a command
    // and hold a value like any other row.
    for (int id : test::kRowsOnNoPage) {
        SCOPED_TRACE(id);
        ASSERT_GE(table.FindRow(id), 0);
        EXPECT_GE(table.ToCmdId(id), 0);
        EXPECT_TRUE(table.SetDataValue(id, 3));
        EXPECT_EQ(table.GetDataValue(id), 3);
    }
    ExpectSilent();
}

TEST_F(ControlTableTest, ConstructorStartsEveryRowAtItsDefaultUnchanged) {
    // The built-in rows are the reference each fresh table is compared with.
    const std::vector<ControlBinding>& builtin = ControlTable::BuiltinRows();
    for (int i = 0; i < table.RowCount(); ++i) {
        // A new table starts with no row changed and every dataValue equal to the built-in one.
        EXPECT_FALSE(table.IsChanged(i)) << table.Row(i).ctrlId;
        EXPECT_EQ(table.Row(i).dataValue, builtin[i].dataValue);
    }
    // Tables are independent of each other and of the built-in rows.
    ASSERT_TRUE(table.SetDataValue(ctl::kExposureMode, 2));
    ASSERT_TRUE(table.SetMinMax(ctl::kExposureTimeCommon, 5, 6));
    ControlTable other(sink);
    EXPECT_EQ(other.GetDataValue(ctl::kExposureMode), 0);
    int lo = 0, hi = 0;
    ASSERT_TRUE(other.GetMinMax(ctl::kExposureTimeCommon, lo, hi));
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 8000000);
    ExpectSilent();
}

// ---- Lookups -------------------------------------------------------------------------------

TEST_F(ControlTableTest, SuccessfulLookupsAreSilent) {
    // Index 0 is the first row and 338 the last of the 339.
    EXPECT_EQ(table.CtrlId2TblIndex(ctl::kTriggerSource), 0);
    EXPECT_EQ(table.CtrlId2TblIndex(ctl::kChromaticAberrationOffsetV), 338);
    EXPECT_EQ(table.ToCmdId(ctl::kGainAnalogAll), 94);
    EXPECT_EQ(table.ToCtrlId(94), ctl::kGainAnalogAll);
    // 2056 is the default of the image height group, held both as data and as sent value.
    EXPECT_EQ(table.GetDataValue(ctl::kImageFormatHeight), 2056);
    EXPECT_EQ(table.GetSentValue(ctl::kImageFormatHeight), 2056);
    int lo = 0, hi = 0;
    EXPECT_TRUE(table.GetMinMax(ctl::kBlackLevelAll, lo, hi));
    EXPECT_EQ(lo, -133);
    EXPECT_EQ(hi, 255);
    EXPECT_EQ(table.GetSpinWiden(ctl::kBlackLevelAll), 0);
    EXPECT_TRUE(table.IsFactoryParam(ctl::kDeviceSerialPortBaudRate));
    EXPECT_FALSE(table.IsFactoryParam(ctl::kTriggerSource));
    EXPECT_TRUE(table.IsMasterFileParam(ctl::kTriggerSource));
    EXPECT_FALSE(table.IsMasterFileParam(ctl::kLUTIndexR));
    ExpectSilent();
}

TEST_F(ControlTableTest, FailedLookupsWarnAndReturnTheirFailureValue) {
    // 9999 is neither a control id nor a command id of any row.
    const int unknown = 9999;
    EXPECT_EQ(table.CtrlId2TblIndex(unknown), -1);
    // Each failing call shows exactly one warning naming the method that failed.
    ExpectOneWarning("Unexpected error occurred in CtrlId2TblIndex().");
    EXPECT_EQ(table.ToCmdId(unknown), -1);
    ExpectOneWarning("Unexpected error occurred in ToCmdId().");
    EXPECT_EQ(table.ToCtrlId(unknown), -1);
    // ToCtrlId adds the command id to its message, here 9999; the next two calls show it for 92
    // and -1.
    ExpectOneWarning("Unexpected error occurred in ToCtrlId(): Command id is 9999");
    EXPECT_EQ(table.ToCtrlId(92), -1);  // GA is a command no control stands for
    ExpectOneWarning("Unexpected error occurred in ToCtrlId(): Command id is 92");
    EXPECT_EQ(table.ToCtrlId(-1), -1);
    ExpectOneWarning("Unexpected error occurred in ToCtrlId(): Command id is -1");
    EXPECT_EQ(table.GetDataValue(unknown), -1);
    ExpectOneWarning("Unexpected error occurred in GetDataValue().");
    EXPECT_EQ(table.GetSentValue(unknown), -1);
    // GetSentValue reports with the same text as GetDataValue.
    ExpectOneWarning("Unexpected error occurred in GetDataValue().");
    EXPECT_FALSE(table.SetDataValue(unknown, 1));
    ExpectOneWarning("Unexpected error occurred in SetDataValue().");
    // Outputs are preset to 77 and 88 so the test can see that a failed GetMinMax leaves them
    // untouched.
    int lo = 77, hi = 88;
    EXPECT_FALSE(table.GetMinMax(unknown, lo, hi));
    // GetMinMax, SetMinMax and GetSpinWiden all report with the CtrlId2TblIndex message, not one
    // of their own.
    ExpectOneWarning("Unexpected error occurred in CtrlId2TblIndex().");
    EXPECT_EQ(lo, 77);
    EXPECT_EQ(hi, 88);
    EXPECT_FALSE(table.SetMinMax(unknown, 1, 2));
    ExpectOneWarning("Unexpected error occurred in CtrlId2TblIndex().");
    EXPECT_EQ(table.GetSpinWiden(unknown), -1);
    ExpectOneWarning("Unexpected error occurred in CtrlId2TblIndex().");
    EXPECT_FALSE(table.IsFactoryParam(unknown));
    // The id appears in decimal and in hex: 9999 is 0x270f, and -5 prints as the 32-bit pattern
    // 0xfffffffb.
    ExpectOneWarning(
        "ERROR: IsFactoryParam(): Control id \"9999: 0x270f\" is not registered in database table");
    EXPECT_FALSE(table.IsFactoryParam(-5));
    ExpectOneWarning(
        "ERROR: IsFactoryParam(): Control id \"-5: 0xfffffffb\" is not registered in database "
        "table");
    // IsMasterFileParam returns false for an unknown id without any message.
    EXPECT_FALSE(table.IsMasterFileParam(unknown));
    ExpectSilent();
    // SetMasterFileCommand takes a command id, so 9999 fails as an unknown command.
    EXPECT_FALSE(table.SetMasterFileCommand(unknown, 1));
    ExpectOneWarning("Unexpected error occurred in SetMasterFileCommand().");
}

TEST_F(ControlTableTest, TheTerminatorIsNotARow) {
    // FindRow is the silent lookup, while CtrlId2TblIndex warns for the same id.
    EXPECT_EQ(table.FindRow(-1), -1);
    EXPECT_EQ(table.CtrlId2TblIndex(-1), -1);
    ExpectOneWarning("Unexpected error occurred in CtrlId2TblIndex().");
    // IsReadableRow takes a table index; -1 and 339, one past the last row, are both out of range
    // and give false.
    EXPECT_FALSE(table.IsReadableRow(-1));
    EXPECT_FALSE(table.IsReadableRow(339));
}

TEST_F(ControlTableTest, FailedCallsChangeNothing) {
    // A copy of the built-in rows serves as the reference, because every failed call must leave
    // the table equal to it.
    std::vector<ControlBinding> before(ControlTable::BuiltinRows());
    table.SetDataValue(4242, 1);
    table.SetMinMax(4242, 1, 2);
    table.SetMasterFileCommand(4242, 0);
    for (int i = 0; i < table.RowCount(); ++i) {
        EXPECT_EQ(table.Row(i).dataValue, before[i].dataValue);
        EXPECT_EQ(table.Row(i).minValue, before[i].minValue);
        EXPECT_EQ(table.Row(i).maxValue, before[i].maxValue);
        EXPECT_EQ(table.Row(i).masterFile, before[i].masterFile);
    }
}

// ---- Values and changed state --------------------------------------------------------------

TEST_F(ControlTableTest, SetDataValueMarksChangedUntilCommitAll) {
    // IsChanged takes a table index rather than a control id, so the index is looked up once here.
    const int index = table.FindRow(ctl::kExposureMode);
    ASSERT_TRUE(table.SetDataValue(ctl::kExposureMode, 2));
    EXPECT_TRUE(table.IsChanged(index));
    EXPECT_EQ(table.GetDataValue(ctl::kExposureMode), 2);
    // The sent value stays at the default 0 until CommitAll copies the data value into it.
    EXPECT_EQ(table.GetSentValue(ctl::kExposureMode), 0);
    table.CommitAll();
    EXPECT_FALSE(table.IsChanged(index));
    EXPECT_EQ(table.GetSentValue(ctl::kExposureMode), 2);
    // Storing the committed value again is no change.
    ASSERT_TRUE(table.SetDataValue(ctl::kExposureMode, 2));
    EXPECT_FALSE(table.IsChanged(index));
    // Several rows: only those set are changed, and CommitAll clears them all.
    table.SetDataValue(ctl::kTriggerSource, 1);
    table.SetDataValue(ctl::kChromaticAberrationOffsetV, -128);
    int changed = 0;
    // Booleans are summed as 0 or 1; only the two rows just set may count.
    for (int i = 0; i < table.RowCount(); ++i) changed += table.IsChanged(i);
    EXPECT_EQ(changed, 2);
    table.CommitAll();
    for (int i = 0; i < table.RowCount(); ++i) EXPECT_FALSE(table.IsChanged(i));
    ExpectSilent();
}

TEST_F(ControlTableTest, SetMinMaxIsReadBack) {
    // 1455 is not the row's built-in limit, so reading it back proves SetMinMax stored it.
    ASSERT_TRUE(table.SetMinMax(ctl::kBlemishWhiteRedHorizontal, -1, 1455));
    int lo = 0, hi = 0;
    ASSERT_TRUE(table.GetMinMax(ctl::kBlemishWhiteRedHorizontal, lo, hi));
    EXPECT_EQ(lo, -1);
    EXPECT_EQ(hi, 1455);
    ExpectSilent();
}

TEST_F(ControlTableTest, SetMasterFileCommand) {
    // The first row of a shared command changes, the others keep their flag.
    EXPECT_FALSE(table.IsMasterFileParam(ctl::kLUTIndexR));
    ASSERT_TRUE(table.SetMasterFileCommand(143, 1));
    ExpectSilent();
    EXPECT_TRUE(table.IsMasterFileParam(ctl::kLUTIndexR));
    EXPECT_FALSE(table.IsMasterFileParam(ctl::kLUTDataR));
    // Command 588 has three rows; only the first, the MRMD1 button, loses its flag, and MRMD2
    // keeps 1.
    ASSERT_TRUE(table.SetMasterFileCommand(588, 0));
    EXPECT_FALSE(table.IsMasterFileParam(ctl::kRowMRMD1));
    EXPECT_TRUE(table.IsMasterFileParam(ctl::kRowMRMD2));
    ExpectSilent();

    // Any other flag is reported and then stored all the same.
    EXPECT_TRUE(table.SetMasterFileCommand(19, 2));
    ExpectOneWarning("Invalid Parameter in SetMasterFileCommand().");
    EXPECT_EQ(table.Row(table.FindRow(ctl::kTriggerSource)).masterFile, 2);

    // An unknown command with a bad flag: both reports, in order.
    EXPECT_FALSE(table.SetMasterFileCommand(9999, -1));
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].text, "Invalid Parameter in SetMasterFileCommand().");
    EXPECT_EQ(sink.messages[1].text, "Unexpected error occurred in SetMasterFileCommand().");
}

TEST_F(ControlTableTest, ReadableCountsAreComputedOnce) {
    // The first calls fix the counts this table keeps.
    EXPECT_EQ(table.CountReadableRows(), 320);
    EXPECT_EQ(table.CountReadableUserRows(), 283);
    // Later changes to the rows do not move the remembered counts.
    table.Row(table.FindRow(ctl::kTriggerSource)).kind = kKindButton;
    // Making this readable user row a factory one would drop the user count to 282 if the table
    // counted again.
    table.Row(table.FindRow(ctl::kTriggerActivation)).paramClass = kClassFactory;
    EXPECT_EQ(table.CountReadableRows(), 320);
    EXPECT_EQ(table.CountReadableUserRows(), 283);
    // A fresh table counts its own rows.
    ControlTable other(sink);
    other.Row(other.FindRow(ctl::kTriggerSource)).kind = kKindButton;
    EXPECT_EQ(other.CountReadableRows(), 319);
    EXPECT_EQ(other.CountReadableUserRows(), 282);
}

}  // namespace
}  // namespace zz
