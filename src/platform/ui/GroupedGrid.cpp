/*
 * Shows a data set as a two-level tree, with group rows on top and the records beneath them. The
 * link turns data changes into rebuild, which refills the tree from scratch, and record moves into
 * follow, which only moves the current item. In the other direction, choosing a data row sets the
 * data set's record number. Column 0 of an item holds that number under Qt::UserRole, 0 marking a
 * group row, and syncing_ stops the tree's own updates from travelling back.
 */
#include "platform/ui/GroupedGrid.h"

#include <QHeaderView>
#include <QMouseEvent>

class TGroupedDBGrid::Link : public TDataLink {
public:
    explicit Link(TGroupedDBGrid* g) : g_(g) {}
    void DataSetChanged() override { g_->rebuild(); }
    void RecordChanged(TField*) override { g_->rebuild(); }
    void RecordScrolled() override { g_->follow(); }

private:
    TGroupedDBGrid* g_;
};

TGroupedDBGrid::TGroupedDBGrid(QWidget* parent, const QString& name)
    : QTreeWidget(parent), TControl(this), link_(std::make_unique<Link>(this))
{
    setObjectName(name);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setStretchLastSection(true);
    QObject::connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item, QTreeWidgetItem*) {
        if (syncing_ || !item || !source_ || !source_->DataSet())
            return;
        const int recNo = item->data(0, Qt::UserRole).toInt();
        if (recNo > 0)
            UserEvent([&] { source_->DataSet()->SetRecNo(recNo); });
    });
}

TGroupedDBGrid::~TGroupedDBGrid()
{
    // The source may already be gone, which leaves the QPointer null. Otherwise the link must
    // leave its client list before link_ is destroyed.
    if (source_)
        source_->RemoveClient(link_.get());
}

void TGroupedDBGrid::SetDataSource(TDataSource* s)
{
    if (source_)
        source_->RemoveClient(link_.get());
    source_ = s;
    if (s)
        s->AddClient(link_.get());
    rebuild();
}

void TGroupedDBGrid::AddColumn(const QString& fieldName, const QString& caption, int width)
{
    fields_ << fieldName;
    QStringList captions;
    // The new field is already in fields_, so size() - 1 counts the earlier columns. For the first
    // column that is 0, and the default header text is not copied.
    for (int i = 0; i < columnCount() && i < fields_.size() - 1; ++i)
        captions << headerItem()->text(i);
    captions << caption;
    setColumnCount(int(fields_.size()));
    setHeaderLabels(captions);
    setColumnWidth(int(fields_.size()) - 1, width);
}

QStringList TGroupedDBGrid::GroupCaptions() const
{
    QStringList out;
    for (int i = 0; i < topLevelItemCount(); ++i)
        out << topLevelItem(i)->text(0);
    return out;
}

void TGroupedDBGrid::rebuild()
{
    // Read before clear() removes the items; the first group's state is then applied to every new
    // group.
    const bool expanded = topLevelItemCount() > 0 && topLevelItem(0)->isExpanded();
    syncing_ = true;
    clear();
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (ds && ds->Active() && !groupField_.isEmpty()) {
        TField* group = ds->FindField(groupField_);
        // A field that is not found keeps a null place here, so that index c stays equal to the
        // tree column.
        std::vector<TField*> shown;
        for (const QString& f : fields_)
            shown.push_back(ds->FindField(f));
        QTreeWidgetItem* current = nullptr;
        QString currentGroup;
        for (int rec = 1; rec <= ds->RecordCount(); ++rec) {
            const QString g = group ? group->TextOf(ds->RecordValue(rec, group->Index())) : QString();
            // A group is a run of neighbouring records with equal text: A, A, B, A gives three
            // groups, of 2, 1 and 1 rows.
            if (!current || g != currentGroup) {
                current = new QTreeWidgetItem(this);
                currentGroup = g;
                current->setFirstColumnSpanned(true);
                current->setData(0, Qt::UserRole, 0);
                current->setExpanded(expanded);
            }
            auto* row = new QTreeWidgetItem(current);
            row->setData(0, Qt::UserRole, rec);
            for (size_t c = 0; c < shown.size(); ++c)
                if (shown[c])
                    row->setText(int(c), shown[c]->DisplayTextOf(ds->RecordValue(rec, shown[c]->Index())));
        }
        // Captions wait until the row counts are final. child(0) exists because a group is only
        // created together with its first row.
        for (int i = 0; i < topLevelItemCount(); ++i) {
            QTreeWidgetItem* t = topLevelItem(i);
            const QString g = group ? group->TextOf(ds->RecordValue(t->child(0)->data(0, Qt::UserRole).toInt(),
                                                                    group->Index()))
                                    : QString();
            t->setText(0, QStringLiteral("%1: %2 (%3)").arg(group ? group->DisplayLabel() : QString(), g)
                              .arg(t->childCount()));
        }
    }
    syncing_ = false;
    follow();
}

void TGroupedDBGrid::follow()
{
    TDataSet* ds = source_ ? source_->DataSet() : nullptr;
    if (!ds || !ds->Active())
        return;
    const int recNo = ds->RecNo();
    syncing_ = true;
    for (int i = 0; i < topLevelItemCount(); ++i)
        for (int j = 0; j < topLevelItem(i)->childCount(); ++j)
            if (topLevelItem(i)->child(j)->data(0, Qt::UserRole).toInt() == recNo)
                setCurrentItem(topLevelItem(i)->child(j));
    syncing_ = false;
}

void TGroupedDBGrid::mouseDoubleClickEvent(QMouseEvent* e)
{
    QTreeWidget::mouseDoubleClickEvent(e);
    QTreeWidgetItem* item = itemAt(e->pos());
    // Group rows carry 0, so a double click on one gets the base handling alone.
    if (item && item->data(0, Qt::UserRole).toInt() > 0 && OnDblClickRow)
        UserEvent([this] { OnDblClickRow(this); });
}
