/*
 * Declares FileActions, built from an FrmMainUi; explicit blocks implicit conversion.
 */
#pragma once
class FileActions { public: explicit FileActions(FrmMainUi& ui); };
