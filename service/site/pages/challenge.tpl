{{%AUTOESCAPE context="HTML"}}
{{#PROBLEM}}
<p class="fel">{{PROBLEM_TEXT}}</p>
{{/PROBLEM}}
<p>Utmana upp till tre vänner. Blir de medlemmar med dig som tipsare får du en poäng i bonustävlingen.</p>
<form method="post" action="{{CHALLENGE_PATH}}">
<input type="hidden" name="formtoken" value="{{FORM_TOKEN}}">
<label>Din e-postadress<br><input type="email" name="email" id="email" value="{{EMAIL}}" maxlength="64"></label>
<label>Ditt lösenord<br><input type="password" name="password" id="password" value="" maxlength="64"></label>
{{#FRIEND}}
<label>Din väns e-postadress<br><input type="email" name="{{NAME}}" id="{{NAME}}" value="" maxlength="64"></label>
{{/FRIEND}}
<button type="submit" id="skicka">Skicka utmaningen</button>
</form>
