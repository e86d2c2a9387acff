#pragma once
// CMerchExtendData: the marker a merchandise gets when its extension-data answer arrives. It has no
// members; its presence is the information.

class CMerchExtendData
{
public:
  CMerchExtendData() = default;
};
