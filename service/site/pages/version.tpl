{{%AUTOESCAPE context="HTML"}}
<p>Det finns en nyare version av Frosto än den du spelar. Poäng från äldre versioner räknas, men hämta gärna den nya.</p>
{{#DOWNLOAD}}
<p><a href="{{URL}}">Hämta den senaste versionen av Frosto</a></p>
{{/DOWNLOAD}}
