#pragma once
// The link a data-aware control owns: it attaches the control to the record
// set of a data source and passes on what the record set tells its bound
// controls. The record set must outlive the control (data modules are made
// before the windows and destroyed after them).
#include <functional>

#include "data/recordset/recordset.h"

namespace widgets {

class ControlLink : public data::DataLink {
public:
    ControlLink() = default;
    ~ControlLink() override;
    ControlLink(const ControlLink&) = delete;
    ControlLink& operator=(const ControlLink&) = delete;

    // Attaches to source->dataSet as it is now (nullptr detaches).
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return source_; }
    data::RecordSet* dataSet() const { return dataSet_; }

    bool active() const;   // attached to an open record set
    bool editing() const;  // the record set is in the edit or insert state
    // Puts a browsing record set into edit with all its rules (an insert on an
    // empty one). Errors of the record set travel on. Returns editing().
    bool ensureEditing();

    // What the control does on each event; any may be left empty.
    std::function<void()> onActiveChanged, onDataSetChanged, onRecordChanged, onStateChanged, onUpdateData;

    void activeChanged() override;
    void dataSetChanged() override;
    void recordChanged() override;
    void stateChanged() override;
    void updateData() override;

private:
    data::DataSource* source_ = nullptr;
    data::RecordSet* dataSet_ = nullptr;
};

}  // namespace widgets
