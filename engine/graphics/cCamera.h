#pragma once
// The fixed camera: eye at the origin looking along +z with y up. Its view matrix is the identity,
// but the sprite engine and the GUI read the axes from it, so it is built the proper way.
#include "platform/d3d9.h"
#include "platform/d3dx9.h"

class cCamera {
public:
    cCamera();

    // Sets eye (0,0,0), at (0,0,1), up (0,1,0) and builds the left-handed look-at matrix.
    void LookAt();
    // Sets the view matrix as the device's view transform.
    void Apply(IDirect3DDevice9* device) const;

    const D3DXMATRIX& GetViewMatrix() const { return m_view; }
    const D3DXVECTOR3& GetEye() const { return m_eye; }
    const D3DXVECTOR3& GetAt() const { return m_at; }
    const D3DXVECTOR3& GetUp() const { return m_up; }

private:
    D3DXVECTOR3 m_eye;
    D3DXVECTOR3 m_at;
    D3DXVECTOR3 m_up;
    D3DXMATRIX m_view;
};
