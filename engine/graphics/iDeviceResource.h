#pragma once
// Everything that holds a Direct3D or D3DX object. The resource manager owns each one and tells all of
// them when the device is lost, reset or about to go away.

class iDeviceResource {
public:
    virtual ~iDeviceResource() = default;
    // The device is lost: give up what does not survive a reset.
    virtual void OnLostDevice() = 0;
    // Let go of the Direct3D or D3DX object now.
    virtual void Release() = 0;
    // The device was reset: re-create what OnLostDevice gave up.
    virtual void OnResetDevice() = 0;
};
