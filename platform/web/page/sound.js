// The sounds through WebAudio, which a browser lets a page start only once the
// player has touched it. The audio context is made while the page loads (the
// browser's first one takes it tens of milliseconds, a hitch the game's first
// key should not wait for); the first key or touch lets it sound.
(function (page) {
  "use strict";
  const Context = window.AudioContext || window.webkitAudioContext;
  const audio = Context ? new Context() : null;
  // A browser that lets a page sound before any touch (one the player has often
  // played on) starts the context running: it waits for the first key all the same.
  if (audio !== null && audio.state === "running") audio.suspend();
  const waves = new Map();
  let soundsAsked = 0;
  let sounding = null;
  // Until the player has acted, the game goes on in silence: nothing is kept to
  // sound all at once later.
  let allowed = false;

  function startAudio() {
    allowed = true;
    if (audio !== null && audio.state === "suspended") audio.resume();
  }

  // A new sound replaces the one playing, also one still being decoded.
  function playWave(id, bytes) {
    if (audio === null || !allowed) return;
    if (audio.state === "suspended") audio.resume();
    if (!waves.has(id)) waves.set(id, audio.decodeAudioData(bytes.buffer).catch(() => null));
    const ticket = ++soundsAsked;
    waves.get(id).then((buffer) => {
      if (buffer === null || ticket !== soundsAsked) return;
      if (sounding !== null) sounding.stop();
      sounding = audio.createBufferSource();
      sounding.buffer = buffer;
      sounding.connect(audio.destination);
      sounding.start();
    });
  }

  Object.assign(page, { startAudio, playWave });
})(Module.frostoPage);
