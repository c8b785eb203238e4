/*
 * Keeps a control's DataLink registration in step with its data source. The link sits in at most
 * one record set at a time and leaves it on a change or on destruction. Each notification from the
 * record set is forwarded to an optional std::function.
 */
#include "widgets/controllink.h"

namespace widgets {

ControlLink::~ControlLink() {
    if (dataSet_) dataSet_->removeLink(this);
}

void ControlLink::setDataSource(data::DataSource* source) {
    data::RecordSet* target = source ? source->dataSet : nullptr;
    source_ = source;
    // The link is registered again only when the record set changes, so setting a source with the
    // same record set adds no second link. activeChanged runs in both cases.
    if (target != dataSet_) {
        if (dataSet_) dataSet_->removeLink(this);
        dataSet_ = target;
        if (dataSet_) dataSet_->addLink(this);
    }
    activeChanged();
}

bool ControlLink::active() const { return dataSet_ && dataSet_->active(); }

bool ControlLink::editing() const {
    if (!active()) return false;
    const data::DataSetState state = dataSet_->state();
    return state == data::DataSetState::Edit || state == data::DataSetState::Insert;
}

bool ControlLink::ensureEditing() {
    if (!active()) return false;
    // edit is called only from Browse; in any other state nothing is called and editing() reports
    // the result.
    if (dataSet_->state() == data::DataSetState::Browse) dataSet_->edit();
    return editing();
}

void ControlLink::activeChanged() {
    if (onActiveChanged) onActiveChanged();
}
void ControlLink::dataSetChanged() {
    if (onDataSetChanged) onDataSetChanged();
}
void ControlLink::recordChanged() {
    if (onRecordChanged) onRecordChanged();
}
void ControlLink::stateChanged() {
    if (onStateChanged) onStateChanged();
}
void ControlLink::updateData() {
    if (onUpdateData) onUpdateData();
}

}  // namespace widgets
