// Gamepads, through the browser's Gamepad API: a pad of the standard layout
// steers with its d-pad or left stick as the arrow keys do, and its start button
// acts as F1. Browsers tell what a pad holds only when asked, so while one is
// plugged in the page looks at the pads fifty times a second and keeps a button
// that went down until the game asks about it, however short the press. A pad
// plugged in or pulled out while the game runs is taken or let go at the next look.
Module.frostoGamepads = (function () {
  "use strict";
  // The standard layout's buttons for the game's keys: Left, Right, Up, Down, Space (none), F1.
  const Buttons = [14, 15, 12, 13, -1, 9];
  // A stick pushed past a third of its way counts as the arrow it points to.
  const StickThreshold = 1 / 3;
  const LookEveryMs = 20;
  const held = [false, false, false, false, false, false];
  const pressed = [false, false, false, false, false, false];
  let looking = null;

  function plugged() {
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads()) : [];
    return pads.filter((pad) => pad !== null && pad.connected && pad.mapping === "standard");
  }

  function holdsOn(pad, key) {
    const button = pad.buttons[Buttons[key]];
    if (button !== undefined && button.pressed) return true;
    const x = pad.axes[0] || 0;
    const y = pad.axes[1] || 0;
    return [x < -StickThreshold, x > StickThreshold, y < -StickThreshold, y > StickThreshold][key] === true;
  }

  function look() {
    const pads = plugged();
    let wentDown = false;
    held.forEach((was, key) => {
      held[key] = pads.some((pad) => holdsOn(pad, key));
      if (held[key] && !was) {
        pressed[key] = true;
        wentDown = true;
      }
    });
    if (wentDown) Module.frostoPage.nudge();
    if (pads.length === 0) {
      clearInterval(looking);
      looking = null;
    }
  }

  function startLooking() {
    if (looking === null) looking = setInterval(look, LookEveryMs);
  }
  window.addEventListener("gamepadconnected", startLooking);
  if (plugged().length > 0) startLooking();
  // As with the keys, a press the game has not seen when the page loses the keyboard is forgotten.
  window.addEventListener("blur", () => pressed.fill(false));

  // True when a pad holds the control that stands for `key`, or pressed it since the last question.
  function holds(key) {
    const state = held[key] || pressed[key];
    pressed[key] = false;
    return state;
  }

  return { holds: holds };
})();
