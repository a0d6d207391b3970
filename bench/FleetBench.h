#pragma once
// One zadizavu-cli call configuring several paced simulated cameras at once (load --verify of a
// saved file), against the same call for one camera: wall-time ratio and processor time per
// camera of the program, beside eight separate calls running at the same time.
namespace zz::bench {

// Prints fleet_load_verify_<n>_ratio and its times, cli_cpu_ms_per_camera_load_verify and
// fleet_separate_processes_8_ratio; false when the program could not be run.
bool PrintFleetFigures(int baud);

}  // namespace zz::bench
