// The hand-drawn traffic list: what it shows, how far it scrolls, and lines the font cannot place
// glyph by glyph.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>
#include <QScrollBar>
#include <QTest>

#include "gui/TrafficList.h"

namespace zz::test {
namespace {

struct TrafficListFixture : ::testing::Test {
    TrafficListFixture() {
        list.setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        list.resize(300, 200);
        list.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&list));
    }
    // Rows of the viewport that hold any pixel other than the background.
    int InkedRows() {
        list.Flush();
        const QImage image = list.viewport()->grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
        int rows = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != background) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }
    TrafficList list;
};

TEST_F(TrafficListFixture, DrawsItsLinesAndOnlyThem) {
    EXPECT_EQ(InkedRows(), 0);
    list.Append(QStringLiteral("GA?"));
    const int one = InkedRows();
    EXPECT_GT(one, 0);
    // A wire byte the font has no glyph for is drawn by full text layout, not dropped.
    list.Append(QString::fromLatin1("GA=\x01\x7f"));
    EXPECT_GT(InkedRows(), one);
    list.Clear();
    EXPECT_EQ(InkedRows(), 0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ShownCount(), 0);
}

TEST_F(TrafficListFixture, ScrollRangesFollowTheLinesAndTheLongestLine) {
    QScrollBar* vertical = list.verticalScrollBar();
    QScrollBar* horizontal = list.horizontalScrollBar();
    for (int i = 0; i < 100; ++i) list.Append(QStringLiteral("Rx: GA=%1").arg(i));
    list.Flush();
    EXPECT_GT(vertical->maximum(), 0);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    EXPECT_EQ(list.Line(list.FirstVisibleLine() + vertical->pageStep() - 1),
              QStringLiteral("Rx: GA=99"));
    EXPECT_EQ(horizontal->maximum(), 0) << "short lines fit";

    list.Append(QString(400, QLatin1Char('A')));
    list.Flush();
    EXPECT_GT(horizontal->maximum(), 0) << "a long line can be scrolled to";

    list.Clear();
    EXPECT_EQ(vertical->maximum(), 0);
    EXPECT_EQ(horizontal->maximum(), 0);
}

}  // namespace
}  // namespace zz::test
