// Gamepads, through the browser's Gamepad API: the d-pad or the left stick steers
// as the arrow keys do and the start button starts a game as F1 does. The browser
// tells of no button, so while a pad is connected the pads are looked at once a
// frame of the page; a pad plugged in or pulled out is seen at the next look.
Module.frostoGamepads = (function () {
  "use strict";
  // The standard layout's buttons, in the order of the game's keys: Left, Right,
  // Up, Down; no button stands for Space; start is F1.
  const Dpad = [14, 15, 12, 13];
  const Start = 9;
  // A stick counts once it is pushed a third of the way, as on the desktop.
  const StickThreshold = 1 / 3;
  let looking = false;

  function connectedPads() {
    if (!navigator.getGamepads) return [];
    return Array.from(navigator.getGamepads()).filter((pad) => pad !== null && pad.connected);
  }

  function buttonDown(pad, index) {
    const button = pad.buttons[index];
    return pad.mapping === "standard" && button !== undefined && button.pressed;
  }

  // The game's keys one pad holds. A pad of no known layout still has its first
  // stick on the first two axes.
  function keysOf(pad) {
    const across = pad.axes[0] || 0;
    const down = pad.axes[1] || 0;
    const stick = [across < -StickThreshold, across > StickThreshold, down < -StickThreshold, down > StickThreshold];
    return [...stick.map((pushed, index) => pushed || buttonDown(pad, Dpad[index])), false, buttonDown(pad, Start)];
  }

  function look() {
    const pads = connectedPads();
    const keys = [false, false, false, false, false, false];
    for (const pad of pads) keysOf(pad).forEach((held, index) => (keys[index] = keys[index] || held));
    Module.frostoPage.padHolds(keys);
    looking = pads.length > 0;
    if (looking) requestAnimationFrame(look);
  }

  function startLooking() {
    if (looking) return;
    looking = true;
    requestAnimationFrame(look);
  }
  // Pulled out, a pad gets one more look, which lets go of what it held.
  window.addEventListener("gamepadconnected", startLooking);
  window.addEventListener("gamepaddisconnected", startLooking);
  startLooking();
})();
