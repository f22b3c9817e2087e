// The whole toolkit layer: forms, controls, design units, fonts, handle owners, the rounded button.
#pragma once

#include "Controls.h"
#include "DesignUnits.h"
#include "Fonts.h"
#include "Form.h"
#include "ProgramInfo.h"
#include "RoundButton.h"
#include "UniqueHandle.h"
