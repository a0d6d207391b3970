#pragma once
// Every camera model in one table (like libsigrok's models[]): the names it answers to MD?, its
// sensor, its exposure floor and the features it has. Identification, the simulated camera, the
// page rules and the reload all read their model differences here.
#include <cstdint>
#include <string_view>

namespace zz {

enum CameraModel : int { kModel880 = 0, kModel240 = 1, kModel460 = 2, kModelUnsupported = 3 };

// What a model may lack; a model's row lists what it has.
enum ModelFeature : uint32_t {
    kFeatureEveryModel = 0,                  // no feature needed
    kFeatureMultiRoi = 1u << 0,              // MRMD, MROH, MROV and the ROI columns
    kFeatureMultiRoiFirstPair = 1u << 1,     // the ROI columns "Index 1" and "Index 2" enabled
    kFeatureReverse = 1u << 2,               // RVX, RVY
    kFeatureRoiCentring = 1u << 3,           // ROIC
    kFeatureFdBinning = 1u << 4,             // FDBMD
    kFeatureTapGeometry = 1u << 5,           // TAGM
    kFeatureImageScaling = 1u << 6,          // ISH, ISV
    kFeatureOverlay = 1u << 7,               // OLMD
    kFeatureExtraLineSources = 1u << 8,      // LS3/LI3, LS8/LI8
    kFeaturePixelShift = 1u << 9,            // PSAMD, PSAH*, PSAV*, PSCMD
    kFeatureChromaticAberration = 1u << 10,  // CAC*
};

struct CameraModelInfo {
    CameraModel model;
    std::string_view name;   // as MD? answers, upper case without blanks; the simulator's default
    std::string_view alias;  // another name of the same model, or empty
    int sensorWidth;
    int sensorHeight;
    // Shortest exposure (us) when the camera bins by 2 both ways; kExposureFloor otherwise.
    int binnedExposureFloor;
    // Blemish positions stop at the sensor's last pixel instead of the control table's limit.
    bool blemishWithinSensor;
    uint32_t features;

    bool Has(ModelFeature feature) const { return (features & feature) == feature; }
    // Supported models get the sensor rules, binning, colour bars and colour shading.
    bool IsSupported() const { return model != kModelUnsupported; }
};

class CameraModels {
public:
    static constexpr int kExposureFloor = 1;  // us, every model unbinned

    // The row of a model code; any code outside 0..2 gives the unsupported row.
    static const CameraModelInfo& Of(int model);
    // The model a name stands for, compared as given (callers normalise): name or alias of a
    // supported row, else kModelUnsupported.
    static CameraModel OfName(std::string_view name);
    // The shortest exposure for a model with the given binning factors.
    static int ExposureFloor(int model, int horizontalBinning, int verticalBinning);
};

}  // namespace zz
