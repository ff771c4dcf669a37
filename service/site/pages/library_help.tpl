{{%AUTOESCAPE context="HTML"}}
<p>För att skicka dina poäng använder Frosto datorns eget bibliotek för webbtrafik: WinINet i Windows och libcurl i Linux. Spelet kunde inte hitta det.</p>
<ul><li>I Windows: kontrollera att Internet Explorer eller Windows Internet&#8209;komponenter är installerade och uppdaterade.</li>
<li>I Debian och Ubuntu: installera paketet libcurl4 (<code>sudo apt install libcurl4</code>).</li></ul>
<p>Dina poäng finns kvar i spelet så länge det är igång: starta inte om spelet, utan försök igen med ”Registrera high-score” när biblioteket är på plats.</p>
