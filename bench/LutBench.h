#pragma once
// Figures of the LUT editor's curve maths.
namespace zz::bench {

// Prints the time of one table-from-curve computation with 16 edit points (median and worst of
// repeated runs), in milliseconds.
void PrintLutFigures();

}  // namespace zz::bench
