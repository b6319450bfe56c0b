// ReadyAlarm.h: the alarm at the end of a countdown — the notification bubble and the sound.
#pragma once

void ShowReadyNotification();
void RemoveReadyNotification();
void PlayReadySound();
