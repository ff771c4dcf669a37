// Keys and touch: what the game's keys hold, the swipes on the picture, the keys
// the gamepads hold, and the wait of the program for the page to hear something.
(function (page) {
  "use strict";
  const canvas = document.getElementById("picture");
  // The order of the game's keys: Left, Right, Up, Down, Space, F1.
  const keyCodes = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Space", "F1"];
  const held = [false, false, false, false, false, false];
  const pressed = [false, false, false, false, false, false];

  // The program waiting for the page to hear something (waitForEvent), woken by
  // it once every handler of the event has had it (a key is then recorded).
  let wake = null;
  let lookTimer = null;
  function nudge() {
    if (wake === null) return;
    const waiting = wake;
    wake = null;
    clearTimeout(lookTimer);
    setTimeout(waiting, 0);
  }
  // Or a look of the page's own once a second, as a desktop's timers give, for
  // what came without an event: the program is woken only when the page holds
  // something for it, so a finished game's picture that stands still costs the
  // page a timer a second and no frame.
  const LookEveryMs = 1000;
  function look() {
    if (wake === null) return;
    if (pressed.some(Boolean) || page.eventsWaiting() !== 0 || page.pictureScaleChanged()) nudge();
    else lookTimer = setTimeout(look, LookEveryMs);
  }
  function nextEvent() {
    return new Promise((resolve) => {
      wake = resolve;
      lookTimer = setTimeout(look, LookEveryMs);
    });
  }
  for (const kind of ["keydown", "keyup", "pointerdown", "touchstart", "touchend", "visibilitychange"])
    document.addEventListener(kind, nudge);
  window.addEventListener("resize", nudge);

  function keyIndex(event) {
    return keyCodes.indexOf(event.code);
  }

  function release() {
    held.fill(false);
  }

  // The arrow key `index` held alone, as a finger steers; -1 lets go of them all.
  function steer(index) {
    release();
    if (index < 0) return;
    held[index] = true;
    pressed[index] = true;
    nudge();
  }

  document.addEventListener("keydown", (event) => {
    page.startAudio();
    if (event.altKey && event.key === "Enter") {
      event.preventDefault();
      page.toggleFullScreen();
      return;
    }
    if (page.dialogOpen()) {
      page.dialogKey(event);
      return;
    }
    if (event.key === "Escape") page.closeMenu();
    const index = keyIndex(event);
    if (index < 0) return;
    event.preventDefault();
    held[index] = true;
    pressed[index] = true;
  });
  document.addEventListener("keyup", (event) => {
    const index = keyIndex(event);
    if (index >= 0) held[index] = false;
  });
  window.addEventListener("blur", release);

  // A swipe on the picture is an arrow key, held until the finger is lifted.
  const SwipeDistance = 24;
  let touchStart = null;
  canvas.addEventListener("touchstart", (event) => {
    page.startAudio();
    const touch = event.changedTouches[0];
    touchStart = { x: touch.clientX, y: touch.clientY };
    event.preventDefault();
  }, { passive: false });
  canvas.addEventListener("touchmove", (event) => {
    if (touchStart === null) return;
    const touch = event.changedTouches[0];
    const dx = touch.clientX - touchStart.x;
    const dy = touch.clientY - touchStart.y;
    event.preventDefault();
    if (Math.max(Math.abs(dx), Math.abs(dy)) < SwipeDistance) return;
    steer(Math.abs(dx) > Math.abs(dy) ? (dx < 0 ? 0 : 1) : (dy < 0 ? 2 : 3));
    touchStart = { x: touch.clientX, y: touch.clientY };
  }, { passive: false });
  const touchEnded = () => {
    touchStart = null;
    release();
  };
  canvas.addEventListener("touchend", touchEnded);
  canvas.addEventListener("touchcancel", touchEnded);
  document.addEventListener("pointerdown", () => page.startAudio());

  // The keys the gamepads hold (gamepads.js), kept apart from the keyboard's and
  // the finger's. A key a pad takes is pressed too, so a short press is still
  // seen; while a dialog is open the pads, like the keys, leave the game alone.
  const padHeld = [false, false, false, false, false, false];
  function padHolds(keys) {
    let changed = false;
    keys.forEach((down, index) => {
      const now = down && !page.dialogOpen();
      if (now === padHeld[index]) return;
      changed = true;
      padHeld[index] = now;
      if (now) pressed[index] = true;
    });
    if (changed) nudge();
  }

  function keyState(key) {
    const state = held[key] || padHeld[key] || pressed[key];
    pressed[key] = false;
    return state ? 1 : 0;
  }

  Object.assign(page, { nudge, nextEvent, release, steer, padHolds, keyState });
})(Module.frostoPage);
