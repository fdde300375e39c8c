#pragma once
// The suite's table view grouped by one column: a row per group (the group
// column's text and the count of its rows), the data rows under it in the
// data set's order, groups collapsed until FullExpand. The current data row is
// the data set's current record, both ways.
#include "platform/db/DataSet.h"
#include "platform/ui/Controls.h"

#include <QPointer>
#include <QTreeWidget>
#include <memory>

class TGroupedDBGrid : public QTreeWidget, public TControl {
public:
    explicit TGroupedDBGrid(QWidget* parent = nullptr, const QString& name = QString());
    ~TGroupedDBGrid() override;

    void SetDataSource(TDataSource* s);
    TDataSource* DataSource() const { return source_; }
    void AddColumn(const QString& fieldName, const QString& caption, int width);
    void SetGroupField(const QString& fieldName) { groupField_ = fieldName; rebuild(); }
    void FullExpand() { expandAll(); }
    // Groups as shown (for checks): caption of each group row.
    QStringList GroupCaptions() const;

    TNotifyEvent OnDblClickRow;

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    class Link;
    void rebuild();
    void follow();
    QPointer<TDataSource> source_;
    std::unique_ptr<Link> link_;
    QStringList fields_;
    QString groupField_;
    bool syncing_ = false;
};
