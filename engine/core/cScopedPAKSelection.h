#pragma once
// Select an archive for the loads of one scope and unselect it at the end, on every way out.
// Unselecting frees the archive's extracted and whole data, so copy what you took before the scope
// ends. When another archive was current before, it becomes current again (without reloading
// its whole data, which the inner selection did not touch).
#include "engine/core/cPAKFileManager.h"

class cScopedPAKSelection {
public:
    cScopedPAKSelection(const wchar_t* path, bool loadWhole = false)
        : m_previous(g_pakFileManager.GetCurrentPAK()) {
        g_pakFileManager.SelectPAK(path, loadWhole);
        m_selected = g_pakFileManager.GetCurrentPAK();
    }
    ~cScopedPAKSelection() {
        // The same archive selected by an enclosing scope stays for that scope to release.
        if (m_selected && m_selected == m_previous) return;
        if (g_pakFileManager.GetCurrentPAK() == m_selected) g_pakFileManager.SelectPAK(nullptr);
        if (m_previous && m_previous != m_selected && !g_pakFileManager.GetCurrentPAK())
            g_pakFileManager.SelectPAK(m_previous->GetPath().c_str());
    }
    cScopedPAKSelection(const cScopedPAKSelection&) = delete;
    cScopedPAKSelection& operator=(const cScopedPAKSelection&) = delete;

    // False when the path was not listed: no archive is current then, and loaders read the disk.
    bool IsSelected() const { return m_selected != nullptr; }
    cPAKFile* GetPAK() const { return m_selected; }

private:
    cPAKFile* m_previous;
    cPAKFile* m_selected;
};
