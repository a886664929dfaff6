#pragma once

// Everything that a screen needs of the toolkit. See docs/toolkit.md.

#include "platform/engine/tween/Tween.h"
#include "platform/toolkit/UiButton.h"
#include "platform/toolkit/UiController.h"
#include "platform/toolkit/UiGraph.h"
#include "platform/toolkit/UiGroup.h"
#include "platform/toolkit/UiList.h"
#include "platform/toolkit/UiLoader.h"
#include "platform/toolkit/UiMovieClip.h"
#include "platform/toolkit/UiPackage.h"
#include "platform/toolkit/UiProgressBar.h"
#include "platform/toolkit/UiRoot.h"
#include "platform/toolkit/UiScrollPane.h"
#include "platform/toolkit/UiText.h"
#include "platform/toolkit/UiTransition.h"
