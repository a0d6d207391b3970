// The per-control facts name real controls: a fact on an id nothing has would silently do
// nothing, and a feature on a row the models disagree about would drop a value from reloads.
#include <gtest/gtest.h>

#include "binding/ControlFacts.h"
#include "binding/ControlTable.h"
#include "resources/ControlIds.h"
#include "resources/Inventory.h"

namespace zz::test {
namespace {

bool IsTableRow(int ctrlId) {
    for (const ControlBinding& row : ControlTable::BuiltinRows()) {
        if (row.ctrlId == ctrlId) return true;
    }
    return false;
}

TEST(ControlFacts, ListFactsNameListsAndFeaturesNameTableRows) {
    for (const ControlFactRow& row : ControlFacts{}) {
        SCOPED_TRACE(row.ctrlId);
        const ControlSpec* spec = FindControlSpec(row.ctrlId);
        if ((row.facts & (kFactItemData | kFactNotFlushed)) != 0) {
            ASSERT_NE(spec, nullptr);
            EXPECT_EQ(spec->cls, ControlClass::List);
        }
        if ((row.facts & kFactNoSpinRange) != 0 || row.feature != kFeatureEveryModel) {
            EXPECT_TRUE(IsTableRow(row.ctrlId));
        }
        EXPECT_FALSE(row.facts == kFactNoFact && row.feature == kFeatureEveryModel) << "empty row";
    }
}

TEST(ControlFacts, ModelFeaturesDecideWhatAModelReads) {
    // The third model lacks multi-ROI and the chromatic aberration correction; the others and a
    // camera the tool does not know read them.
    for (int id : {ctl::kMultiROIMode, ctl::kChromaticAberrationMode}) {
        EXPECT_FALSE(ControlFacts::OnModel(id, kModel460)) << id;
        for (int model : {kModel880, kModel240, kModelUnsupported}) {
            EXPECT_TRUE(ControlFacts::OnModel(id, model)) << id << " on " << model;
        }
    }
    EXPECT_TRUE(ControlFacts::OnModel(ctl::kExposureTimeCommon, kModel460));
}

TEST(CameraModels, NamesAliasesAndExposureFloors) {
    EXPECT_EQ(CameraModels::OfName("QR-880X-SLK"), kModel880);
    EXPECT_EQ(CameraModels::OfName("QRIR-240X-HSLK-1"), kModel240);
    EXPECT_EQ(CameraModels::OfName("QR-999X-TEST"), kModelUnsupported);
    EXPECT_EQ(CameraModels::OfName(""), kModelUnsupported);
    EXPECT_EQ(CameraModels::Of(-1).model, kModelUnsupported);
    EXPECT_EQ(CameraModels::ExposureFloor(kModel240, 2, 2), 3);
    EXPECT_EQ(CameraModels::ExposureFloor(kModel240, 2, 1), 1);
    EXPECT_EQ(CameraModels::ExposureFloor(kModel880, 2, 2), 1);
}

}  // namespace
}  // namespace zz::test
