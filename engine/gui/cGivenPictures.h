#pragma once
// The pictures a component is given by path. A lookup of a picture whose load failed yields the
// placeholder, whose white box would be neither counted nor named; such a picture is handed over
// as the empty texture of that load instead and let go of once the component holds it
// (iGUIComponent::ForgetTextures). The component then holds the placeholder, as the lookup would
// have given it, and is measured by it, while its draws carry the picture's name.
//
// Use:   cGivenPictures given;
//        emitter->Setup(..., given.Of(path), ...);
//        given.LetGo(emitter);
// or, for an image, cGivenPictures::Give(image, path). A screen that looks its pictures up in its
// own list finds them with FindIn and gives them alike.
#include <vector>

class cImage;
class cTexture;
class cTextureList;
class iGUIComponent;

class cGivenPictures {
public:
    // The texture to give for the path (Find); one of a failed load is let go of by LetGo.
    cTexture* Of(const wchar_t* path);
    // The same within the one list (FindIn).
    cTexture* Of(const cTextureList& list, const wchar_t* path);
    // A texture kept to be given (Find's); null stays null.
    cTexture* Of(cTexture* texture);
    // The component lets go of the failed loads' textures it was given; nothing for null.
    void LetGo(iGUIComponent* component) const;

    // The texture to give for the path, or to keep for giving later: the one a lookup finds
    // (FindTexture); for a picture whose load failed, the empty texture of that load; else the
    // placeholder.
    static cTexture* Find(const wchar_t* path);
    // The same within the one list (cTextureList::Find, FindFailed).
    static cTexture* FindIn(const cTextureList& list, const wchar_t* path);
    // What a component given the texture holds and is measured by: the placeholder for a failed
    // load's empty texture, else the texture itself.
    static cTexture* Shown(cTexture* given);
    // The image shows the picture at the path, or a texture kept to be given; the texture it holds
    // is returned (Shown). A null image is given nothing.
    static cTexture* Give(cImage* image, const wchar_t* path);
    static cTexture* Give(cImage* image, cTexture* given);

private:
    static bool IsFailedLoad(const cTexture* texture);

    std::vector<const cTexture*> m_failed;
};
