#include "CScrollSource.h"

CScrollSource::~CScrollSource() = default;

void CScrollSource::Changed()
{
    if (m_pFollower)
        m_pFollower->SourceChanged();
}

void CScrollSource::Gone()
{
    Follower* pFollower = m_pFollower;
    m_pFollower = nullptr;
    if (pFollower)
        pFollower->SourceGone();
}
