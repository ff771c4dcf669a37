{{%AUTOESCAPE context="HTML"}}
<p>Tävlingarna i Frosto anordnas av {{ORGANISER}}. Här står vad som gäller för dem, och vilka priserna är.</p>
<h2>Vem får vara med</h2>
<p>Alla som bor i Sverige och är medlemmar med en bekräftad e&#8209;postadress får tävla. Medlemskapet är gratis. Du registrerar dina poäng från spelet med din e&#8209;postadress och ditt lösenord, och du måste lämna korrekta uppgifter. En person tävlar med en adress.</p>
<h2>Tävlingsperioden</h2>
<p>Perioden är <span class="hel">{{FIRST_DAY}}</span> till <span class="hel">{{LAST_DAY}}</span>. Dagarna räknas från midnatt till midnatt UTC, det vill säga från klockan ett på natten svensk normaltid.</p>
<h2>Dagstävlingen</h2>
<p>Varje dag de första två veckorna, <span class="hel">{{FIRST_DAY}}</span> till <span class="hel">{{LAST_DAILY_DAY}}</span>, vinner den som registrerat dagens högsta poäng. Har två samma poäng vinner den som kom först dit. Pris: {{DAILY_PRIZE}}.</p>
<h2>Veckotävlingen</h2>
<p>Varje vecka i fyra veckor vinner den som registrerat veckans högsta poäng. Pris: {{WEEKLY_PRIZE}}.</p>
<h2>Bonustävlingen</h2>
<p>En vän som blir medlem och skriver din e&#8209;postadress som tipsare ger dig en poäng, när vännen har bekräftat sin adress. Flera adresser till samma brevlåda (samma adress med olika ”+tillägg” eller stora och små bokstäver) räknas som en vän. De med flest poäng över hela perioden vinner. Pris: {{BONUS_PRIZE}}.</p>
<h2>Vinnarna</h2>
<p>Vinnarna utses när perioden är slut och får besked via sin e&#8209;postadress. Poäng som spelet eller tjänsten ser som manipulerade räknas inte. Eventuell skatt på ett pris betalar vinnaren.</p>
<h2>Arrangör</h2>
<p>{{ORGANISER}}{{#ADDRESS}}, {{ORGANISER_ADDRESS}}{{/ADDRESS}}. Frågor om tävlingarna: <a href="mailto:{{CONTACT}}">{{CONTACT}}</a>.</p>
