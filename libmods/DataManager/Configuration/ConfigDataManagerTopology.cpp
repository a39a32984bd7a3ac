// The drive-group topology section of the controller reports.
#include "libmods/DataManager/Configuration/ConfigDataManager.h"

#include <utility>

#include "libmods/DataManager/RaidElem/DiskGroup.h"
#include "libmods/KelUtil/FileIO/FileLogger.h"

int ConfigDataManager::getDGInfo(json::Object& object)
{
    const int st = updateConfig(controllerPtr_);
    if (st != 0)
        return st;
    if (!m_dgListPtr_) {
        DEBUG_LOG(3, "ConfigDataManager::getDGInfo DG List is NULL");
        return 0;
    }
    if (m_dgListPtr_->getCount() == 0)
        return 0;
    json::Array rows;
    int unread = 0;
    for (U16 i = 0; i < m_dgListPtr_->getCount(); ++i)
        if (DiskGroup* dg = m_dgListPtr_->get(i)) {
            const int st = dg->getDgTopology(rows, static_cast<unsigned char>(i), false);
            if (st != 0)
                unread = st;
        }
    DiskGroup* first = m_dgListPtr_->get(0);
    const std::string legend = first ? first->getlegend() : std::string();
    if (!rows.Empty()) {
        object["Drive Groups"] = json::Number(static_cast<int>(m_dgListPtr_->getCount()));
        object["TOPOLOGY"] = std::move(rows);
        object["Legacy Message"] = json::String(legend);
    }
    return unread;
}
