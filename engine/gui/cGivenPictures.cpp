/*
 * Finds the texture to give for a path, swapping in the empty texture of a failed load where the
 * lookup would give the placeholder. Of records each such texture in a sorted, duplicate-free
 * list, and LetGo then makes the component forget them. Give does both steps for one image with a
 * temporary instance.
 */
#include "engine/gui/cGivenPictures.h"

#include <algorithm>
#include <functional>

#include "engine/graphics/cTexture.h"
#include "engine/graphics/cTextureList.h"
#include "engine/gui/cImage.h"
#include "engine/gui/iGUIComponent.h"

namespace {
// The texture a lookup found; when it found none, the empty texture of the failed load, if any.
template <typename FindFailed>
cTexture* FoundOrFailed(cTexture* found, FindFailed findFailed) {
    // Any result other than the placeholder is a real find and is returned as is. Only a
    // placeholder result prompts the failed-load search, and when that finds nothing the
    // placeholder is returned.
    if (found != &g_nullTexture) return found;
    cTexture* failed = findFailed();
    return failed ? failed : found;
}
}  // namespace

// A failed load is a texture with a failed name but no D3D texture; null is never one.
bool cGivenPictures::IsFailedLoad(const cTexture* texture) {
    return texture && texture->GetFailedName() && !texture->GetD3DTexture();
}

cTexture* cGivenPictures::Find(const wchar_t* path) {
    return FoundOrFailed(FindTexture(path), [path] { return FindFailedTexture(path); });
}

cTexture* cGivenPictures::FindIn(const cTextureList& list, const wchar_t* path) {
    return FoundOrFailed(list.Find(path), [&list, path] { return list.FindFailed(path); });
}

cTexture* cGivenPictures::Shown(cTexture* given) { return IsFailedLoad(given) ? &g_nullTexture : given; }

cTexture* cGivenPictures::Of(const wchar_t* path) { return Of(Find(path)); }

cTexture* cGivenPictures::Of(const cTextureList& list, const wchar_t* path) { return Of(FindIn(list, path)); }

cTexture* cGivenPictures::Of(cTexture* texture) {
    // The linear find keeps duplicates out. upper_bound with std::less keeps the list in address
    // order, so after adding X, then Y below X, the list reads Y, X.
    if (IsFailedLoad(texture) && std::find(m_failed.begin(), m_failed.end(), texture) == m_failed.end()) {
        // ForgetTextures looks the dying textures up in address order.
        m_failed.insert(std::upper_bound(m_failed.begin(), m_failed.end(), texture, std::less<const cTexture*>()),
                        texture);
    }
    return texture;
}

void cGivenPictures::LetGo(iGUIComponent* component) const {
    if (component && !m_failed.empty()) component->ForgetTextures(m_failed);
}

cTexture* cGivenPictures::Give(cImage* image, const wchar_t* path) { return Give(image, Find(path)); }

// The temporary instance holds at most this one texture, and the image forgets it right after
// taking it. The returned texture is therefore what the image now holds.
cTexture* cGivenPictures::Give(cImage* image, cTexture* given) {
    if (!image) return Shown(given);
    cGivenPictures pictures;
    image->SetTexture(pictures.Of(given));
    pictures.LetGo(image);
    return image->GetTexture();
}
