/*
 * Declares RunScope, built from an FrmMainUi reference; explicit blocks implicit conversion.
 */
#pragma once
class RunScope { public: explicit RunScope(FrmMainUi &ui); };
