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
  // A running context costs the page's processor even when silent, so it rests
  // a while after the last sound ends and wakes with the next one; resuming a
  // context that rests takes it a few milliseconds.
  const RestAfterMs = 2000;
  let restTimer = null;

  function wake() {
    if (restTimer !== null) clearTimeout(restTimer);
    restTimer = null;
    if (audio.state === "suspended") audio.resume();
  }

  function restLater() {
    if (restTimer !== null) clearTimeout(restTimer);
    restTimer = setTimeout(() => {
      restTimer = null;
      if (audio.state === "running") audio.suspend();
    }, RestAfterMs);
  }

  function startAudio() {
    if (audio === null || allowed) return;
    allowed = true;
    wake();
    restLater();
  }

  // A new sound replaces the one playing, also one still being decoded.
  function playWave(id, bytes) {
    if (audio === null || !allowed) return;
    wake();
    if (!waves.has(id)) waves.set(id, audio.decodeAudioData(bytes.buffer).catch(() => null));
    const ticket = ++soundsAsked;
    waves.get(id).then((buffer) => {
      if (ticket !== soundsAsked) return;
      if (buffer === null) {
        restLater();
        return;
      }
      if (sounding !== null) sounding.stop();
      const source = audio.createBufferSource();
      sounding = source;
      source.buffer = buffer;
      source.connect(audio.destination);
      source.onended = () => {
        if (sounding === source) restLater();
      };
      source.start();
    });
  }

  Object.assign(page, { startAudio, playWave });
})(Module.frostoPage);
