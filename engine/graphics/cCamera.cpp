/*
 * LookAt runs at construction and on each call, resetting eye, target and up and rebuilding the
 * view matrix; Apply sets that matrix on a non-null device.
 */
#include "engine/graphics/cCamera.h"

cCamera::cCamera() { LookAt(); }

void cCamera::LookAt() {
    m_eye = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_at = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
    m_up = D3DXVECTOR3(0.0f, 1.0f, 0.0f);
    D3DXMatrixLookAtLH(&m_view, &m_eye, &m_at, &m_up);
}

void cCamera::Apply(IDirect3DDevice9* device) const {
    if (device) device->SetTransform(D3DTS_VIEW, &m_view);
}
