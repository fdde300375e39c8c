// Grids over a data set, in their three kinds.
#include "UiFixtures.h"
#include "platform/ui/Grids.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Members go in reverse order, so the form and the grids it owns are destroyed while rows.src and
// rows.ds still exist. A new data member that a grid uses belongs above form.
struct GridFixture : ::testing::Test {
    // Only the second record has ATIVO 0, which the drawing and check box tests rely on. The
    // amounts add up to 60,50 for the footer test.
    Rows rows{{1, "UM", "10", 1}, {2, "DOIS", "20", 0}, {3, "TRES", "30,5", 1}};
    TForm form;
    void SetUp() override { form.resize(400, 300); }
    // A grid of each kind on the form, bound to the rows.
    TCustomDBGrid* makeGrid(int kind)
    {
        TCustomDBGrid* g = nullptr;
        if (kind == 0) {
            g = new TDBGrid(&form);
        } else {
            // The view is created inside this TcxGrid, so for kinds 1 and 2 the container gets the
            // bounds and is what a test has to delete.
            auto* cx = new TcxGrid(&form);
            cx->SetBounds(0, 0, 400, 300);
            g = kind == 1 ? cx->CreateView<TcxGridDBTableView>() : cx->CreateView<TcxGridDBBandedTableView>();
            // Two bands give band indexes 0 and 1 something to refer to when the drawing test
            // places its columns.
            if (kind == 2) {
                g->AddBand(QStringLiteral("Banco"));
                g->AddBand(QStringLiteral("Valores"));
            }
        }
        if (kind == 0)
            g->setGeometry(0, 0, 400, 300);
        g->SetDataSource(&rows.src);
        return g;
    }
    // The point is in viewport coordinates, as visualRect gives them, so clicks go to
    // g->viewport() and not to the grid itself.
    QPoint cellCenter(TCustomDBGrid* g, int row, int col)
    {
        return g->visualRect(g->model()->index(row, col)).center();
    }
};
const char* kKinds[] = {"TDBGrid", "TcxGridDBTableView", "TcxGridDBBandedTableView"};
}  // namespace

TEST_F(GridFixture, RowsAndCurrentRecordFollowTheDataSetBothWays)
{
    for (int kind = 0; kind < 3; ++kind) {
        TCustomDBGrid* g = makeGrid(kind);
        EXPECT_EQ(g->ColumnCount(), 4) << kKinds[kind] << ": one column per field by default";
        EXPECT_EQ(g->model()->rowCount(), 3) << kKinds[kind];
        EXPECT_EQ(g->CellText(3, g->Columns(2)), "30,5") << kKinds[kind];
        // Rows in the model count from 0 and RecNo from 1: Last makes row 2 current, and choosing
        // row 1 below moves the data set to record 2.
        rows.ds.Last();
        EXPECT_EQ(g->currentIndex().row(), 2) << kKinds[kind];
        g->setCurrentIndex(g->model()->index(1, 1));
        EXPECT_EQ(rows.ds.RecNo(), 2) << kKinds[kind];
        rows.ds.Append();
        EXPECT_EQ(g->model()->rowCount(), 4) << kKinds[kind] << ": the row being inserted shows";
        rows.ds.Cancel();
        // For kind 0 the parent is the form, a member of the fixture, so the grid itself is
        // deleted. For the other kinds the parent is the TcxGrid, which takes its view along.
        delete (kind == 0 ? static_cast<QWidget*>(g) : g->parentWidget());
        rows.ds.First();
    }
}

TEST_F(GridFixture, OwnerDrawingSeesThePaintedRowWithoutMovingTheDataSet)
{
    for (int kind = 0; kind < 3; ++kind) {
        TCustomDBGrid* g = makeGrid(kind);
        g->ClearColumns();
        g->AddColumn(QStringLiteral("NOME"), QStringLiteral("Nome"), 100)->SetBandIndex(0);
        // ATIVO gets no column, so a.Value in the handler has to read it from the painted record
        // and not from a shown cell.
        g->AddColumn(QStringLiteral("VALOR"), QStringLiteral("Valor"), 80)->SetBandIndex(1);
        int scrolls = 0;
        // Counting starts after the grid is bound, so only scrolling caused by showing and
        // painting is counted.
        rows.ds.AfterScroll = [&](TDataSet*) { ++scrolls; };
        QMap<int, qint64> painted;
        g->OnDrawColumnCell = [&](QObject*, TGridDrawArgs& a) {
            painted[a.RecNo] = VarToInt(a.Value(QStringLiteral("ATIVO")));
            // Record 1 is current and stays out of the colouring; record 2 is the one row that is
            // both unselected and inactive.
            if (!a.Selected && VarToInt(a.Value(QStringLiteral("ATIVO"))) == 0)
                a.BrushColor = clRed;
        };
        form.show();
        QImage shot = form.grab().toImage();
        EXPECT_EQ(scrolls, 0) << kKinds[kind];
        EXPECT_EQ(painted, (QMap<int, qint64>{{1, 1}, {2, 0}, {3, 1}})) << kKinds[kind];
        // The name column is 100 wide, so 40 right of its centre is about 90, near the cell's
        // right edge and away from the short text. The picture is of the whole form, hence the
        // mapping.
        QPoint inRow2 = g->viewport()->mapTo(&form, cellCenter(g, 1, 0) + QPoint(40, 0));
        EXPECT_EQ(shot.pixelColor(inRow2), clRed) << kKinds[kind];
        form.hide();
        // The handler holds a reference to scrolls, which ends with this iteration.
        rows.ds.AfterScroll = nullptr;
        delete (kind == 0 ? static_cast<QWidget*>(g) : g->parentWidget());
    }
}

TEST_F(GridFixture, CheckBoxColumnTogglesIntoTheDataSet)
{
    TCustomDBGrid* g = makeGrid(1);
    g->ClearColumns();
    g->AddColumn(QStringLiteral("ATIVO"), QString(), 40)->SetCheckBox(QStringLiteral("1"), QStringLiteral("0"));
    g->AddColumn(QStringLiteral("NOME"));
    form.show();
    // One click must both make record 2 current and turn its 0 into 1.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 1, 0));
    EXPECT_EQ(rows.ds.RecNo(), 2);
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("ATIVO"))->AsInteger(), 1);
    EXPECT_EQ(rows.ds.State(), TDataSetState::Browse) << "posted at once";
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 1, 1));
    EXPECT_EQ(rows.ds.FieldByName(QStringLiteral("ATIVO"))->AsInteger(), 1) << "other columns do not toggle";
}

TEST_F(GridFixture, MultiSelectKeepsTheChosenRows)
{
    TCustomDBGrid* g = makeGrid(0);
    g->SetMultiSelect(true);
    form.show();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 0, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(g, 2, 1));
    EXPECT_EQ(g->SelectedRows(), (QList<TDataSet::TBookmark>{rows.ds.RecordBookmark(1), rows.ds.RecordBookmark(3)}));
    // A second Ctrl click on row 0 takes it out and leaves record 3; the plain click after it
    // replaces the whole selection.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::ControlModifier, cellCenter(g, 0, 1));
    EXPECT_EQ(g->SelectedCount(), 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cellCenter(g, 1, 1));
    EXPECT_EQ(g->SelectedRows(), (QList<TDataSet::TBookmark>{rows.ds.RecordBookmark(2)}));
}

TEST_F(GridFixture, TitleClickFooterAndColumnWalk)
{
    TCustomDBGrid* g = makeGrid(1);
    TGridColumn* clicked = nullptr;
    g->OnTitleClick = [&](QObject*, TGridColumn* c) { clicked = c; };
    g->SetFooter(true);
    g->AddFooterSummary(g->Columns(0), TSummaryKind::skCount, QStringLiteral("Total:,0"));
    g->AddFooterSummary(g->Columns(2), TSummaryKind::skSum, QStringLiteral(",0.00"));
    form.show();
    QHeaderView* h = g->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionViewportPosition(1) + 5, h->height() / 2));
    EXPECT_EQ(clicked, g->Columns(1));
    EXPECT_EQ(g->FooterText(g->Columns(0)), "Total:3");
    EXPECT_EQ(g->FooterText(g->Columns(2)), "60,50");
    g->Columns(2)->SetVisible(false);
    g->SetSelectedIndex(1);
    g->SelectNextColumn();
    EXPECT_EQ(g->SelectedIndex(), 3) << "hidden columns are skipped";
    g->SelectNextColumn();
    EXPECT_EQ(g->SelectedIndex(), 0) << "from the last column to the first";
}

TEST(GridLifetime, AQueryFreedBeforeItsDataSourceLeavesTheControlsEmpty)
{
    TForm form;
    auto* ds = new TMemDataSet(&form);
    ds->AddFieldDef(QStringLiteral("NOME"), TFieldType::String, 10);
    ds->Open();
    ds->Append();
    ds->FieldByName(QStringLiteral("NOME"))->SetAsString(QStringLiteral("UM"));
    ds->Post();
    auto* src = new TDataSource(&form, ds);
    auto* grid = new TDBGrid(&form);
    grid->SetDataSource(src);
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // The data source has to drop its pointer and the grid its rows at this moment, or the grab at
    // the end would read a deleted data set.
    delete ds;
    EXPECT_EQ(src->DataSet(), nullptr);
    EXPECT_EQ(grid->model()->rowCount(), 0);
    delete src;
    grid->grab();  // paints without a data source
}
