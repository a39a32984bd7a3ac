// The drive look-up that names a drive by enclosure and slot in the
// firmware's refusals.
#pragma once

// Installs the look-up in the firmware translator (controller dispatch does
// it once per process); it finds the controller among the run's controllers
// and asks its drive data manager, and answers not-found without one.
void installDriveSlotLocator();
