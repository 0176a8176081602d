// The two procedures that force settings into their legal ranges. Neither
// tells anyone what it changed, and neither sends anything to the unit.
//
// Rule kinds:
//   clamp lo..hi     above hi becomes hi; otherwise below lo becomes lo (the
//                    upper test first, which matters where lo depends on
//                    another setting)
//   mask m           the value becomes value And m (-1 And 1 is 1)
//   reset to r       a value outside lo..hi becomes r
#ifndef PANEL_SETTINGS_CLAMP_H
#define PANEL_SETTINGS_CLAMP_H

// After a setup file has been read (start-up, Open Setup File): the settings
// whose range does not depend on the DSP setup. Also brings every setting that
// is used as a list position or table index into the range of what it indexes,
// so no value a file can hold makes a window read outside a list.
void ClampSetupSettings();

// The filter-stage and graphic settings whose limits follow from the bandwidth
// and the tap budget. Needs MaxFrequency and the per-stage limits
// (StageMaxTaps, StageMaxFilterSize, StageMaxDelay) current: the DSP setup
// runs it after deriving them, the curve memory chooser after a recall.
void ClampSettings();

#endif
