/*
 * Passes a data set's events on to the controls bound to a data source, which is itself a link of
 * that data set. Each event does nothing while the source is disabled; otherwise it goes to the
 * clients and, for most events, then to a callback. The loops run over a copy of the list, so a
 * client added or removed during an event counts from the next one.
 */
#include "platform/db/DataLink.h"

#include "platform/db/DataSet.h"

#include <algorithm>

// ---------------------------------------------------------------- TDataLink

TDataLink::~TDataLink()
{
    if (linked_)
        linked_->RemoveLink(this);
}

// ---------------------------------------------------------------- TDataSource

TDataSource::TDataSource(QObject* owner, TDataSet* dataSet) : QObject(owner) { SetDataSet(dataSet); }

TDataSource::~TDataSource() = default;

void TDataSource::SetDataSet(TDataSet* ds)
{
    // Setting the same data set again tells the clients nothing.
    if (DataSet() == ds)
        return;
    if (DataSet())
        DataSet()->RemoveLink(this);
    if (ds)
        ds->AddLink(this);
    DataSetChanged();
}

void TDataSource::SetEnabled(bool e)
{
    // Set before the call, so disabling is silent, while enabling refreshes clients that missed
    // events.
    enabled_ = e;
    DataSetChanged();
}

void TDataSource::AddClient(TDataLink* link)
{
    // A link added twice is still told once.
    if (std::find(clients_.begin(), clients_.end(), link) == clients_.end())
        clients_.push_back(link);
}

void TDataSource::RemoveClient(TDataLink* link)
{
    clients_.erase(std::remove(clients_.begin(), clients_.end(), link), clients_.end());
}

void TDataSource::DataSetChanged()
{
    if (!enabled_)
        return;
    auto c = clients_;
    for (TDataLink* l : c)
        l->DataSetChanged();
    if (OnDataChange)
        OnDataChange(this, nullptr);
}

void TDataSource::RecordScrolled()
{
    if (!enabled_)
        return;
    auto c = clients_;
    for (TDataLink* l : c)
        l->RecordScrolled();
    if (OnDataChange)
        OnDataChange(this, nullptr);
}

void TDataSource::RecordChanged(TField* field)
{
    if (!enabled_)
        return;
    auto c = clients_;
    for (TDataLink* l : c)
        l->RecordChanged(field);
    if (OnDataChange)
        OnDataChange(this, field);
}

void TDataSource::LayoutChanged()
{
    if (!enabled_)
        return;
    auto c = clients_;
    for (TDataLink* l : c)
        l->LayoutChanged();
}

void TDataSource::UpdateData()
{
    if (!enabled_)
        return;
    auto c = clients_;
    for (TDataLink* l : c)
        l->UpdateData();
}

void TDataSource::StateChanged()
{
    if (!enabled_)
        return;
    auto c = clients_;
    for (TDataLink* l : c)
        l->StateChanged();
    if (OnStateChange)
        OnStateChange(this);
}
