// The whole toolkit layer: forms, controls, design units, fonts, notices, handle owners, the rounded button.
#pragma once

#include "ControlSpec.h"
#include "Controls.h"
#include "DesignUnits.h"
#include "DialogForm.h"
#include "Fonts.h"
#include "Form.h"
#include "Notices.h"
#include "PopupMenu.h"
#include "ProgramInfo.h"
#include "RoundButton.h"
#include "Tooltips.h"
#include "UniqueHandle.h"
#include "Wide.h"
