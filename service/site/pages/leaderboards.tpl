{{%AUTOESCAPE context="HTML"}}
<p>Tävlingsperioden är <span class="hel">{{FIRST_DAY}}</span> till <span class="hel">{{LAST_DAY}}</span>. Varje dag de första två veckorna vinner dagens bästa poäng, och varje vecka i fyra veckor veckans bästa. Bonustävlingen vinns av dem som värvat flest nya medlemmar.</p>
{{#NOT_RUNNING}}
<p>Tävlingen pågår inte just nu.</p>
{{/NOT_RUNNING}}
{{#RUNNING}}
<h2>Dagens topplista</h2>
{{#DAY_OVER}}
<p>Dagstävlingen är avslutad.</p>
{{/DAY_OVER}}
{{>TODAY}}
<h2>Veckans topplista</h2>
{{>WEEK}}
{{/RUNNING}}
<h2>Alla tiders topplista</h2>
{{>ALL_TIME}}
<h2>Bonustävlingen</h2>
{{>BONUS}}
