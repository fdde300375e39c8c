#pragma once
// How grids, data-aware controls and data sources follow a data set: a link
// is told when the data set opens, moves, changes or posts.
#include <QObject>
#include <functional>
#include <vector>

class TDataSet;
class TField;

// Follows a data set: grids, data-aware controls, data sources.
class TDataLink {
public:
    virtual ~TDataLink();
    // Opened, closed, reloaded or rows added or removed.
    virtual void DataSetChanged() {}
    // The current record moved.
    virtual void RecordScrolled() {}
    // A field of the current record changed (nullptr: the whole record).
    virtual void RecordChanged(TField* field) {}
    virtual void StateChanged() {}
    // The fields' display settings changed (an AfterOpen that formats them):
    // what shows a field's text shows it again.
    virtual void LayoutChanged() {}
    // The data set is about to post: controls write what the user typed.
    virtual void UpdateData() {}

    TDataSet* LinkedDataSet() const { return linked_; }

private:
    friend class TDataSet;
    TDataSet* linked_ = nullptr;
};

// Joins a data set to its controls.
class TDataSource : public QObject, public TDataLink {
public:
    explicit TDataSource(QObject* owner = nullptr, TDataSet* dataSet = nullptr);
    ~TDataSource() override;
    // Nullptr once the data set is freed (a form frees its query before its data source).
    TDataSet* DataSet() const { return LinkedDataSet(); }
    void SetDataSet(TDataSet* ds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Controls bound to the source.
    void AddClient(TDataLink* link);
    void RemoveClient(TDataLink* link);

    std::function<void(TDataSource*, TField*)> OnDataChange;
    std::function<void(TDataSource*)> OnStateChange;

    void DataSetChanged() override;
    void RecordScrolled() override;
    void RecordChanged(TField* field) override;
    void LayoutChanged() override;
    void StateChanged() override;
    void UpdateData() override;

private:
    bool enabled_ = true;
    std::vector<TDataLink*> clients_;
};
